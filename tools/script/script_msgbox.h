// Runner-internal: message boxes in the script's output, and the `answer` queue.
//
// Each box prints as one line when it appears:
//   msgbox caption="Satrova" icon=error buttons=ok text="Port COM3: could not be opened.\n..."
// (caption and text with C escapes) and takes the next queued answer, else its first button.
#pragma once
#include <string>

// Connects the log and the queue to the message boxes of the platform's UI kit.
void ScriptInstallMessageBoxLog();
void ScriptRemoveMessageBoxLog();

// The line for one box. icon: error, warning, information, question or none; buttons: ok,
// okcancel, yesno, ... (lower case, as the UI kit names them).
std::string ScriptMessageBoxLine(const std::string &caption, const std::string &icon,
                                 const std::string &buttons, const std::string &text);

// Answers queued and not used yet.
size_t ScriptPendingAnswers();
