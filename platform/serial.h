// Serial communications on the ports "COM0:" to "COM9:" opened with CreateFileW.
//
// What each port is comes from the device profile ([ports] COMn = ...) or from a Bluetooth
// virtual port registered with RegisterDevice (platform/bluetooth.h):
//   /dev/tty...       a real serial device (termios, raw mode)
//   replay:FILE       a built-in receiver playing an NMEA log, one burst of sentences per second of
//                     the platform clock, looping at the end of the log
//   script            bytes pushed by the script runner (platform/serial_script.h)
//   gpsd:HOST:PORT    the raw NMEA of a receiver owned by a running gpsd (TCP)
//
// A port whose device has gone (USB receiver pulled, pty master closed, rfcomm link dropped, gpsd
// connection lost) stays a handle, but GetCommMask, WaitCommEvent, ClearCommError and ReadFile
// fail with GetLastError() == ERROR_DEVICE_REMOVED (2250). No call blocks forever on such a port.
#pragma once
#include "platform/types.h"

// With no [ports] in the device profile the platform maps COM1 to a local gpsd and COM2..COM9 to
// the serial receivers attached when the program starts (`satrova --ports` lists them). Returns
// the lowest COM port so mapped, -1 when there is none (or the profile maps the ports itself), and
// with wait FALSE -2 while the look-up still runs (wait TRUE waits for it, at most ~200 ms).
int GetFoundReceiverPort(BOOL wait);

#ifndef MAXDWORD
#define MAXDWORD 0xFFFFFFFFu
#endif

// Line settings. BaudRate, ByteSize, Parity and StopBits are applied to the device; every other
// field is kept and read back as it was last set (a freshly opened port reports the defaults:
// binary, DTR and RTS enabled, no flow control, XON 0x11 / XOFF 0x13).
struct DCB {
    DWORD DCBlength;           // sizeof(DCB)
    DWORD BaudRate;            // CBR_4800 ... CBR_57600 (any rate the device takes)
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;     // DTR_CONTROL_*
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;     // RTS_CONTROL_*
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;             // 5 to 8
    BYTE Parity;               // NOPARITY ... SPACEPARITY
    BYTE StopBits;             // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};

enum : DWORD {
    CBR_4800 = 4800, CBR_9600 = 9600, CBR_14400 = 14400, CBR_19200 = 19200, CBR_38400 = 38400,
    CBR_57600 = 57600, CBR_115200 = 115200,
};
enum : BYTE { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : BYTE { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };
enum : DWORD { DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1, DTR_CONTROL_HANDSHAKE = 2 };
enum : DWORD { RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2,
               RTS_CONTROL_TOGGLE = 3 };

// Read timeouts, in platform milliseconds. ReadIntervalTimeout == MAXDWORD: a read returns at once
// with what is waiting; with nothing waiting it waits up to the total timeout
// (multiplier x bytes + constant) for the first byte. Otherwise a read waits for the full count up
// to the total timeout (0 and 0: no total timeout). Write timeouts are kept and read back.
struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;   // bytes received and not yet read
    DWORD cbOutQue;  // bytes written and not yet sent (0: writes go straight to the device)
};

// Event mask bits (SetCommMask, WaitCommEvent).
enum : DWORD {
    EV_RXCHAR = 0x0001, EV_RXFLAG = 0x0002, EV_TXEMPTY = 0x0004, EV_CTS = 0x0008, EV_DSR = 0x0010,
    EV_RLSD = 0x0020, EV_BREAK = 0x0040, EV_ERR = 0x0080, EV_RING = 0x0100,
};
// Line errors reported by ClearCommError.
enum : DWORD { CE_RXOVER = 0x0001, CE_OVERRUN = 0x0002, CE_RXPARITY = 0x0004, CE_FRAME = 0x0008,
               CE_BREAK = 0x0010 };
// PurgeComm flags.
enum : DWORD { PURGE_TXABORT = 0x0001, PURGE_RXABORT = 0x0002, PURGE_TXCLEAR = 0x0004,
               PURGE_RXCLEAR = 0x0008 };
// EscapeCommFunction functions.
enum : DWORD { SETXOFF = 1, SETXON = 2, SETRTS = 3, CLRRTS = 4, SETDTR = 5, CLRDTR = 6,
               SETBREAK = 8, CLRBREAK = 9 };

// All return FALSE with GetLastError() set on failure: ERROR_INVALID_HANDLE for a handle that is
// not an open port, ERROR_INVALID_PARAMETER for settings the device refuses, ERROR_DEVICE_REMOVED
// for a vanished device.
BOOL GetCommState(HANDLE port, DCB *dcb);
BOOL SetCommState(HANDLE port, DCB *dcb);
BOOL GetCommTimeouts(HANDLE port, COMMTIMEOUTS *timeouts);
BOOL SetCommTimeouts(HANDLE port, COMMTIMEOUTS *timeouts);
// Setting the mask releases a thread waiting in WaitCommEvent at once (it returns TRUE with
// *events = 0). SetCommMask(port, 0) is how a reader thread is stopped.
BOOL SetCommMask(HANDLE port, DWORD mask);
// Fails with ERROR_DEVICE_REMOVED once the device has vanished: the way to notice a lost receiver.
BOOL GetCommMask(HANDLE port, DWORD *mask);
// Blocks until one of the mask's events happens (EV_RXCHAR: bytes are waiting; EV_ERR: a line
// error), the mask is changed, the handle is closed or the device vanishes (FALSE, 2250). Once a
// vanished device has been reported, a further wait fails only after 1 s of platform time (or
// at once when the mask changes or the handle is closed), so a reader looping on it does not spin
// until it is stopped. `overlapped` must be null: overlapped waits are not supported.
BOOL WaitCommEvent(HANDLE port, DWORD *events, void *overlapped);
BOOL ClearCommError(HANDLE port, DWORD *errors, COMSTAT *status);
// Queue sizes are advisory; the ports buffer what arrives.
BOOL SetupComm(HANDLE port, DWORD inQueue, DWORD outQueue);
// PURGE_RXCLEAR drops the bytes waiting; PURGE_RXABORT also ends a read in progress.
BOOL PurgeComm(HANDLE port, DWORD flags);
BOOL EscapeCommFunction(HANDLE port, DWORD function);
