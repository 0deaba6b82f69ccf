/*
 * Holds the tables of commands and dump sections, the state of the current script line, and the
 * text helpers that commands share. Registration objects fill the two maps during static
 * initialisation; the runner then looks up each command by name, and ScriptDumpLine calls the
 * sections in key order. The runner writes the line number, raw text and folders into one
 * ScriptContext, which the accessors here read back.
 */
#include "tools/script/script_registry.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/internal/backend.h"
#include "tools/script/script_context.h"
#include "platform/internal/strings_host.h"

namespace {

// Function-local statics: registrations run during static initialisation of other files.
std::map<std::string, ScriptCommandFn> &Commands() {
    static std::map<std::string, ScriptCommandFn> commands;
    return commands;
}

std::map<std::string, DumpSectionFn> &Sections() {
    static std::map<std::string, DumpSectionFn> sections;
    return sections;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ScriptContext &ScriptContextState() {
    static ScriptContext context;
    return context;
}

void RegisterScriptCommand(const char *name, ScriptCommandFn run) {
    // emplace comes last, so nothing is stored for an empty name or a null function, and its false
    // second value reports a name already taken.
    if (!name || !*name || !run || !Commands().emplace(name, run).second) {
        std::fprintf(stderr, "satrova-script: script command \"%s\" registered twice or empty\n",
                     name ? name : "");
        std::abort();
    }
}

void RegisterDumpSection(const char *key, DumpSectionFn write) {
    if (!key || !*key || !write || !Sections().emplace(key, write).second) {
        std::fprintf(stderr, "satrova-script: dump section \"%s\" registered twice or empty\n",
                     key ? key : "");
        std::abort();
    }
}

ScriptCommandFn FindScriptCommand(const std::string &name) {
    auto it = Commands().find(name);
    return it == Commands().end() ? nullptr : it->second;
}

std::string ScriptDumpLine() {
    JsonWriter out;
    out.BeginObject();
    for (const auto &[key, write] : Sections()) {
        out.Key(key.c_str());
        // Measured after the key was written, so an unchanged length means the section added no
        // value.
        size_t before = out.Text().size();
        write(out);
        // A section that wrote nothing would leave invalid JSON behind.
        if (out.Text().size() == before) out.Null();
    }
    out.EndObject();
    return out.Text();
}

// The reference is to the shared context, so its text changes when the runner starts the next
// line.
const std::string &ScriptRawArguments() { return ScriptContextState().raw; }

int ScriptCurrentLine() { return ScriptContextState().line; }

std::string ScriptOutputPath(const std::string &file) {
    const std::string &dir = ScriptContextState().outDir;
    // With --out shots, a.png becomes shots/a.png, while /tmp/a.png comes back unchanged.
    if (file.empty() || file[0] == '/' || dir.empty()) return file;
    return dir + "/" + file;
}

std::string ScriptInputPath(const std::string &file) {
    const std::string &dir = ScriptContextState().scriptDir;
    if (file.empty() || file[0] == '/' || dir.empty()) return file;
    return dir + "/" + file;
}

void ScriptPrintLine(const std::string &line) {
    // Written by length, so a zero byte in the line does not cut it short.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool ScriptSettle() { return PlatformSettle(); }

// The result is written only on success. A leading zero does not mean octal: 010 is ten.
bool ScriptParseInt(const std::string &text, int &value) {
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Refuses a lone sign and a bare 0x.
    if (i >= text.size()) return false;
    long long result = 0;
    for (; i < text.size(); ++i) {
        int d = HexDigit(text[i]);
        if (d < 0 || d >= base) return false;
        result = result * base + d;
        // Stopping beyond INT_MAX + 1 keeps the sum far from overflow however long the text is,
        // yet lets -2147483648 through; the range check after the sign is applied refuses
        // +2147483648.
        if (result > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) result = -result;
    if (result < INT_MIN || result > INT_MAX) return false;
    value = static_cast<int>(result);
    return true;
}

// On failure the output keeps what was decoded before the bad escape.
bool ScriptDecodeEscapes(const std::string &text, std::string &bytes, std::string &error) {
    bytes.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        if (++i >= text.size()) {
            error = "unfinished escape at the end of the text";
            return false;
        }
        char e = text[i];
        switch (e) {
        case '\\': bytes += '\\'; break;
        case '"': bytes += '"'; break;
        case '\'': bytes += '\''; break;
        case 'n': bytes += '\n'; break;
        case 'r': bytes += '\r'; break;
        case 't': bytes += '\t'; break;
        case 'a': bytes += '\a'; break;
        case 'b': bytes += '\b'; break;
        case 'f': bytes += '\f'; break;
        case 'v': bytes += '\v'; break;
        case 'x': {
            int v = 0, digits = 0;
            // Takes two digits at most, so \x414 is the byte 0x41 followed by the character 4.
            while (digits < 2 && i + 1 < text.size() && HexDigit(text[i + 1]) >= 0) {
                v = v * 16 + HexDigit(text[++i]);
                ++digits;
            }
            if (digits == 0) {
                error = "\\x needs a hexadecimal digit";
                return false;
            }
            bytes += static_cast<char>(v);
            break;
        }
        default:
            // Up to three octal digits: \101 is 65, the letter A, and \0 is a zero byte. Three
            // digits can reach 511, so \400 (256) is refused.
            if (e >= '0' && e <= '7') {
                int v = e - '0', digits = 1;
                while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
                    v = v * 8 + (text[++i] - '0');
                    ++digits;
                }
                if (v > 0xFF) {
                    error = "octal escape beyond \\377";
                    return false;
                }
                bytes += static_cast<char>(v);
                break;
            }
            error = std::string("unknown escape \\") + e;
            return false;
        }
    }
    return true;
}

std::string ScriptEscapeText(const std::string &text) {
    std::string out;
    // Unsigned, because with a signed char the bytes from 0x80 would be negative and pass the c <
    // 0x20 test.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                // Two digits every time, so a hex digit that follows in the text is not taken into
                // the escape when ScriptDecodeEscapes reads it back.
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

std::string ScriptUtf8(const wchar_t *text) { return text ? PlatformWideToUtf8(text) : std::string(); }
