#include "tools/script/script_msgbox.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/script/script_registry.h"

namespace {

std::deque<int> answers;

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
            answers.push_back(a.id);
            return true;
        }
    }
    int id = 0;
    if (ScriptParseInt(args[0], id) && id > 0) {
        answers.push_back(id);
        return true;
    }
    error = "unknown answer \"" + args[0] + "\" (IDOK, IDCANCEL, IDYES, IDNO)";
    return false;
}

ScriptCommandRegistration answerCommand("answer", RunAnswer);

}  // namespace

std::string ScriptMessageBoxLine(const std::string &caption, const std::string &icon,
                                 const std::string &buttons, const std::string &text) {
    return "msgbox caption=\"" + ScriptEscapeText(caption) + "\" icon=" + icon +
           " buttons=" + buttons + " text=\"" + ScriptEscapeText(text) + "\"";
}

bool ScriptTakeAnswer(int &id) {
    if (answers.empty()) return false;
    id = answers.front();
    answers.pop_front();
    return true;
}

size_t ScriptPendingAnswers() { return answers.size(); }

// FIXME: connect to the UI kit's message-box hook once platform/ui provides it.
void ScriptInstallMessageBoxLog() {}
void ScriptRemoveMessageBoxLog() {}
