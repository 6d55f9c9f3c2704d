#pragma once

#include <QIcon>
#include <QTreeWidgetItem>

class Listbox;

// One row of a Listbox. It sorts by its list's CompareRows, and it holds what the list keeps
// in a row (the texts and help tags of the first two columns, the picture and the tag) in
// fields of its own: a tree item's general storage, a list of role and value pairs per
// column, costs several hundred bytes more per row, which a list of 100,000 items feels.
class ListboxRow : public QTreeWidgetItem {
public:
    explicit ListboxRow(const QString &firstCell);

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant &value) override;
    bool operator<(const QTreeWidgetItem &other) const override;

    // What text(column) and data(0, Qt::UserRole) give, without a variant on the way.
    QString Text(int column) const { return HasColumn(column) ? m_text[column] : text(column); }
    const QVariant &Tag() const { return m_tag; }

    // The row's place in an order its list is putting its rows in. While rows are ordered by
    // rank, they compare by rank alone: a long list compares rows a few million times.
    void SetRank(int rank) { m_rank = rank; }
    static void SetOrderingByRank(bool byRank) { s_byRank = byRank; }

    // The list a row was added to and that has not taken it in yet, which is told of its
    // changes meanwhile; nothing once it has.
    void SetAddedTo(Listbox *list) { m_addedTo = list; }
    Listbox *AddedTo() const { return m_addedTo; }

private:
    static constexpr int kColumns = 2;
    static bool HasColumn(int column);

    QString HelpTag(int column) const;

    QString m_text[kColumns];
    // A help tag that begins with its cell's text (a folder, then more about the item) keeps
    // only the rest: the text is often shared with other rows, the whole tag would not be.
    QString m_helpTag[kColumns];
    bool m_helpTagAfterText[kColumns] = {false, false};
    int m_rank = 0;
    static bool s_byRank;
    QIcon m_picture;
    QVariant m_tag;
    Listbox *m_addedTo = nullptr;
};
