// Dump sections of the UI: "menu" (the soft keys and their pop-ups, and what is open) and
// "dialog" (the open dialog's controls).
//
//   "menu":{"keys":[{"text":"View","command":40010,"enabled":true,"items":[
//              {"text":"GPS Info\t[1]","command":40059,"checked":false,"grayed":false},
//              {"separator":true},
//              {"text":"Satellite","grayed":false,"items":[...]}]}, ...],
//           "open":[{"selected":0,"items":[...]}]}       ("keys":null without a menu bar)
//   "dialog":{"caption":"Satrova","modal":true,"done":true,"controls":[
//              {"id":1106,"class":"BUTTON","kind":"checkbox","text":"Auto Search",
//               "enabled":true,"visible":true,"focused":false,"checked":true},
//              {"id":1107,"class":"COMBOBOX","text":"4800",...,"items":["4800",...],"selection":0},
//              {"id":40025,"class":"SysListView32",...,"rows":[["..",""],...],"selection":0,"top":0}]}
//           (null when no dialog is open)
#include "platform/ui/ui_script.h"
#include "tools/script/script_registry.h"

namespace {

// Declared ahead because WriteItem and WriteItems call each other to follow nested pop-ups.
void WriteItems(JsonWriter &out, const std::vector<UiMenuItemView> &items, bool withSub);

// Writes one menu entry as an object. With withSub false a pop-up is only marked as one and its
// entries are left out; with true the whole tree below it is written.
void WriteItem(JsonWriter &out, const UiMenuItemView &item, bool withSub) {
    out.BeginObject();
    // A separator carries nothing but its flag, so the object is closed here and the other members
    // are skipped.
    if (item.separator) {
        out.MemberBool("separator", true);
        out.EndObject();
        return;
    }
    out.Member("text", item.text.c_str());
    // A pop-up opens further entries, so it gets neither a command nor a check state. A reader
    // must expect both keys to be absent.
    if (!item.popup) out.Member("command", static_cast<int64_t>(item.command));
    if (!item.popup) out.MemberBool("checked", item.checked);
    // Written only when set, so a missing "radio" means false.
    if (item.radio) out.MemberBool("radio", true);
    out.MemberBool("grayed", item.grayed);
    if (item.popup) {
        out.MemberBool("popup", true);
        if (withSub) {
            out.Key("items");
            WriteItems(out, item.items, true);
        }
    }
    out.EndObject();
}

void WriteItems(JsonWriter &out, const std::vector<UiMenuItemView> &items, bool withSub) {
    out.BeginArray();
    for (const UiMenuItemView &item : items) WriteItem(out, item, withSub);
    out.EndArray();
}

void WriteMenu(JsonWriter &out) {
    UiMenuView view = PlatformUiMenuView();
    out.BeginObject();
    out.Key("keys");
    // The key is already out, so null has to fill its place when there is no menu bar. The "open"
    // list is written in either case.
    if (!view.hasBar) {
        out.Null();
    } else {
        out.BeginArray();
        for (const UiSoftKeyView &key : view.keys) {
            out.BeginObject();
            out.Member("text", key.text.c_str());
            out.Member("command", static_cast<int64_t>(key.command));
            out.MemberBool("enabled", key.enabled);
            // A key without a drop-down has no "items" at all, which differs from a drop-down with
            // an empty list. The command is written for both.
            if (key.dropdown) {
                out.Key("items");
                WriteItems(out, key.items, true);
            }
            out.EndObject();
        }
        out.EndArray();
    }
    out.Key("open");
    out.BeginArray();
    for (const UiOpenMenuView &level : view.open) {
        out.BeginObject();
        out.Member("selected", level.selected);
        out.Key("items");
        // Each open level has its own element in this array, so its pop-ups are not expanded here;
        // the full tree stands under "keys".
        WriteItems(out, level.items, false);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

void WriteDialog(JsonWriter &out) {
    UiDialogView view = PlatformUiDialogView();
    // A closed dialog makes the whole section null rather than an object with empty members.
    if (!view.open) {
        out.Null();
        return;
    }
    out.BeginObject();
    out.Member("caption", view.caption.c_str());
    out.MemberBool("modal", view.modal);
    out.MemberBool("done", view.doneButton);
    out.Key("controls");
    out.BeginArray();
    for (const UiControlView &c : view.controls) {
        out.BeginObject();
        out.Member("id", c.id);
        out.Member("class", c.className.c_str());
        if (!c.kind.empty()) out.Member("kind", c.kind.c_str());
        out.Member("text", c.text.c_str());
        out.MemberBool("enabled", c.enabled);
        out.MemberBool("visible", c.visible);
        out.MemberBool("focused", c.focused);
        // Left out for controls without a check state, so that a missing key is not taken for an
        // unchecked box.
        if (c.hasCheck) out.MemberBool("checked", c.checked);
        if (c.hasItems) {
            // A top of zero or more marks a list with rows of cells; a negative one marks a plain
            // list. So cells ".." and "" with top 0 give "rows":[["..",""]], while a cell "4800"
            // with a negative top gives "items":["4800"].
            bool rows = c.top >= 0;
            out.Key(rows ? "rows" : "items");
            out.BeginArray();
            for (const std::vector<std::wstring> &cells : c.items) {
                if (rows) {
                    out.BeginArray();
                    for (const std::wstring &cell : cells) out.String(cell.c_str());
                    out.EndArray();
                } else {
                    // Only the first cell counts in a plain list. An entry without cells still
                    // writes an empty string, so the later entries keep their index and
                    // "selection" still points at the right one.
                    out.String(cells.empty() ? L"" : cells[0].c_str());
                }
            }
            out.EndArray();
            out.Member("selection", c.selection);
            if (rows) out.Member("top", c.top);
        }
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
}

// Both sections are registered apart, so each has its own function and writes exactly one JSON
// value.
DumpSectionRegistration menuSection("menu", WriteMenu);
DumpSectionRegistration dialogSection("dialog", WriteDialog);

}  // namespace
