#pragma once
// A form of labelled one-line fields and labelled lists that a tool fills as
// its job learns things (Info). The page shows it as a form; the command line
// writes it as "Label: value" lines, each list entry on a line of its own.
#include <string>
#include <vector>

namespace corvane {

class FieldFormListener {
public:
    virtual ~FieldFormListener() = default;
    virtual void FormLayoutChanged() {}          // fields or lists added
    virtual void FieldChanged(int) {}            // index into Entries()
};

class FieldForm final {
public:
    struct Entry {
        std::string name;    // what the tool calls it (and the control's object name)
        std::string label;   // shown, "&" marks a mnemonic
        bool isList = false;
        std::string value;                // a field's text
        std::vector<std::string> items;   // a list's entries
        bool multiLine = false;           // a field of several lines (CR LF between them)
    };

    void AddField(const std::string& name, const std::string& label, bool multiLine = false);
    void AddList(const std::string& name, const std::string& label);
    void SetField(const std::string& name, const std::string& value);
    void AddListItem(const std::string& name, const std::string& item);
    // Empties every field and list, keeping the layout.
    void Clear();

    const std::vector<Entry>& Entries() const { return m_entries; }
    const Entry* Find(const std::string& name) const;
    // "Label: value" lines with the platform's line end; list entries one a line.
    std::string Text() const;

    void AddListener(FieldFormListener* l) { m_listeners.push_back(l); }
    void RemoveListener(FieldFormListener* l);

private:
    int IndexOf(const std::string& name) const;
    void Changed(int index);

    std::vector<Entry> m_entries;
    std::vector<FieldFormListener*> m_listeners;
};

} // namespace corvane
