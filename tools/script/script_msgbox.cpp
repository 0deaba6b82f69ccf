/*
 * Answers the program's message boxes from a queue and prints each box as one line. The answer
 * command appends an id together with its script line; when a box appears, the hook prints it,
 * takes the oldest answer and returns it if the box has that button. With an empty queue the box's
 * first button is returned, so an answer has to be queued before its box appears.
 */
#include "tools/script/script_msgbox.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/ui/msgbox.h"
#include "tools/script/script_context.h"
#include "tools/script/script_registry.h"

namespace {

struct QueuedAnswer {
    int id;
    int line;  // the `answer` line, for an answer that does not fit its box
};
std::deque<QueuedAnswer> answers;

struct AnswerName {
    const char *name;
    int id;
};

const AnswerName kAnswers[] = {
    {"IDOK", IDOK}, {"IDCANCEL", IDCANCEL}, {"IDYES", IDYES}, {"IDNO", IDNO},
    {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY}, {"IDIGNORE", IDIGNORE},
};

bool RunAnswer(const std::vector<std::string> &args, std::string &error) {
    if (args.size() != 1) {
        error = "answer needs one of IDOK, IDCANCEL, IDYES, IDNO";
        return false;
    }
    for (const AnswerName &a : kAnswers) {
        if (args[0] == a.name) {
            answers.push_back({a.id, ScriptCurrentLine()});
            return true;
        }
    }
    // A positive number is accepted as it stands, since the buttons of the coming box are not
    // known yet; OnMessageBox checks the fit.
    int id = 0;
    if (ScriptParseInt(args[0], id) && id > 0) {
        answers.push_back({id, ScriptCurrentLine()});
        return true;
    }
    error = "unknown answer \"" + args[0] + "\" (IDOK, IDCANCEL, IDYES, IDNO)";
    return false;
}

ScriptCommandRegistration answerCommand("answer", RunAnswer);

// An id queued as a number may be missing from the table and then shows as "?".
const char *NameOfAnswer(int id) {
    for (const AnswerName &a : kAnswers)
        if (a.id == id) return a.name;
    return "?";
}

int OnMessageBox(HWND, const wchar_t *text, const wchar_t *caption, UINT type) {
    ScriptPrintLine(ScriptMessageBoxLine(ScriptUtf8(caption ? caption : L"Error"),
                                         PlatformMessageBoxIconName(type),
                                         PlatformMessageBoxButtonsName(type), ScriptUtf8(text)));
    int first = PlatformMessageBoxFirstButton(type);
    if (answers.empty()) return first;
    QueuedAnswer answer = answers.front();
    // Removed before the check, so an answer that does not fit is used up too and cannot reach the
    // next box.
    answers.pop_front();
    for (int button : PlatformMessageBoxButtons(type))
        if (button == answer.id) return answer.id;
    // The caller would get an answer its box cannot give: a mistake in the script.
    ScriptFail(answer.line, std::string("answer: ") + NameOfAnswer(answer.id) +
                                " does not fit a message box with buttons " +
                                PlatformMessageBoxButtonsName(type));
    // ScriptFail posts the quit and returns, so the open box still needs a button it really has.
    return first;
}

}  // namespace

std::string ScriptMessageBoxLine(const std::string &caption, const std::string &icon,
                                 const std::string &buttons, const std::string &text) {
    return "msgbox caption=\"" + ScriptEscapeText(caption) + "\" icon=" + icon +
           " buttons=" + buttons + " text=\"" + ScriptEscapeText(text) + "\"";
}

size_t ScriptPendingAnswers() { return answers.size(); }

void ScriptInstallMessageBoxLog() { PlatformSetMessageBoxHook(OnMessageBox); }
void ScriptRemoveMessageBoxLog() { PlatformSetMessageBoxHook(nullptr); }
