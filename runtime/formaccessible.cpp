// SPDX-License-Identifier: GPL-3.0-or-later
#include "formaccessible.h"

#include "controls.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>
#include <variant>

namespace runtime {

namespace {

// Presents the controls a form draws itself to QAccessible as a tree: the form, then plain
// controls and label tables, then a table's headers and cells. Qt gets the form's interface from
// formFactory; accessibleControl and accessibleTable make the others on first request, register
// them and keep the id in the control or table, so later requests get the same object. tablePlace
// decides whether a control hangs under the form or under a table. The notify functions send
// events about registered interfaces. forgetAccessibleControl has to run before a control or table
// goes away, because its interface holds a reference to it.
QRect globalRect(const Form &form, const QRect &local)
{
    return local.isNull() ? QRect() : QRect(form.mapToGlobal(local.topLeft()), local.size());
}

// Rounds up, so a last column that is only partly filled still counts: 37 cells in 7 rows give (37
// + 6) / 7 = 6. Without headers there are no rows to divide by, and the table has no columns.
int columnCount(const LabelTable &table)
{
    const int rows = int(table.rowHeaders.size());
    return rows > 0 ? (LabelArray::Size + rows - 1) / rows : 0;
}

// Declared early because ControlAccessible::parent needs it before TableAccessible is defined.
QAccessibleInterface *accessibleTable(Form &form, LabelTable &table);

} // namespace

// Where a control stands in a label table, if it is in one.
struct TablePlace {
    // Null for a control that stands in no table; row and column then stay -1.
    LabelTable *table = nullptr;
    int row = -1;
    int column = -1;  // -1 for a row header
};

// One drawn control as assistive technology sees it. A label offers no text
// interface: a screen reader speaks a table cell's text before its name, and
// a day cell's name is what should be heard.
class ControlAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // The place is fixed for the life of the interface, so a table needs its headers and cells
    // before one of its labels is first asked for.
    ControlAccessible(Form &form, Control &control, TablePlace place)
        : form_(form), control_(control), place_(place)
    {
    }

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return form_.windowHandle(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        // Has to mirror FormAccessible::child: a header or cell is reached through its table,
        // other controls directly from the form.
        return place_.table ? accessibleTable(form_, *place_.table) : QAccessible::queryAccessibleInterface(&form_);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text which) const override
    {
        // A cell with a cellName function is named by it; a cell without one falls through to its
        // caption, as headers and plain labels do.
        if (which == QAccessible::Name && isCell() && place_.table->cellName)
            return place_.table->cellName(cellIndex());
        if (which == QAccessible::Name && label())
            return label()->caption();
        // A control that is not a label has no caption, so its tooltip serves as both name and
        // description.
        if (which == QAccessible::Description || (which == QAccessible::Name && !label()))
            return control_.toolTipText();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override { return globalRect(form_, control_.pixelRect()); }
    QAccessible::Role role() const override
    {
        // The cell test comes first because a row header also has a table; only its column of -1
        // tells it apart.
        if (isCell())
            return QAccessible::Cell;
        if (place_.table)
            return QAccessible::RowHeader;
        return label() ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !control_.visible() || !form_.isVisible();
        state.readOnly = true;
        if (isCell()) {
            state.focusable = true;
            // label() cannot be null here: tablePlace gives a table only to labels. The focus
            // shown is the one the label draws, as these controls are not widgets with keyboard
            // focus of their own.
            state.focused = label()->focusFrame().has_value();
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // A row header inherits the cell interface too but does not offer it, since it has no
        // column. The static_cast is needed because the second base lies at another address than
        // this, and a void pointer loses that offset.
        if (type == QAccessible::TableCellInterface && isCell())
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    // Defined further down, where TableAccessible is a complete type.
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return place_.column; }
    int rowIndex() const override { return place_.row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    const Label *label() const
    {
        return control_.kind() == ControlKind::Label ? static_cast<const Label *>(&control_) : nullptr;
    }
    bool isCell() const { return place_.table && place_.column >= 0; }
    // The inverse of the split in tablePlace, and the number cellName expects: with 7 rows, row 2
    // of column 2 is cell 2 * 7 + 2 = 16.
    int cellIndex() const { return place_.column * int(place_.table->rowHeaders.size()) + place_.row; }

    Form &form_;
    Control &control_;
    TablePlace place_;
};

namespace {

// Searches the tables in order, headers before cells, and returns the first match. The pointer it
// returns is into the form's own table, so the table must outlive whatever keeps the place.
TablePlace tablePlace(const Form &form, const Control &control)
{
    if (control.kind() != ControlKind::Label)
        return {};
    for (const auto &table : form.labelTables()) {
        const int rows = int(table->rowHeaders.size());
        for (int row = 0; row < rows; ++row) {
            if (table->rowHeaders[row] == &control)
                return {table.get(), row, -1};
        }
        // Cells run down the columns: with 7 rows, cell 16 is at row 16 % 7 = 2, column 16 / 7 =
        // 2.
        for (int cell = 0; cell < LabelArray::Size; ++cell) {
            if (table->cells && table->cells->at(cell) == &control)
                return {table.get(), cell % rows, cell / rows};
        }
    }
    return {};
}

} // namespace

// Registering hands the new object to QAccessible, which owns it until forgetAccessibleControl is
// called with its id. An id of 0 means not registered yet. Giving back the same pointer each time
// matters, because the indexOfChild methods compare pointers.
QAccessibleInterface *accessibleControl(Control &control)
{
    if (control.accessibleId_ == 0) {
        const TablePlace place = tablePlace(control.form_, control);
        control.accessibleId_ = QAccessible::registerAccessibleInterface(new ControlAccessible(control.form_, control, place));
    }
    return QAccessible::accessibleInterface(control.accessibleId_);
}

namespace {

// A place of the grid no cell of the array reaches: an empty cell.
class EmptyCellAccessible final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Keeps a bare pointer to its table, which is valid because ~TableAccessible releases these
    // cells.
    EmptyCellAccessible(QAccessibleInterface *table, int row, int column) : table_(table), row_(row), column_(column) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return table_->window(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return table_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString &) override {}
    // An empty rectangle contains no point, so TableAccessible::childAt never returns this cell.
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return table_; }

private:
    QAccessibleInterface *table_;
    int row_;
    int column_;
};

// A label table: its row headers, then every place of its grid.
class TableAccessible final : public QAccessibleInterface, public QAccessibleTableInterface {
public:
    TableAccessible(Form &form, LabelTable &table) : form_(form), table_(table) {}
    // The empty cells point back to this table, so they must not outlive it. Places that were
    // never asked for hold id 0, which forgetAccessibleControl skips.
    ~TableAccessible() override
    {
        for (unsigned id : emptyCells_)
            forgetAccessibleControl(id);
    }

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return form_.windowHandle(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(&form_); }
    // With 7 rows and 6 columns this is 7 + 42 = 49, empty places included.
    int childCount() const override { return rowCount() + rowCount() * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        // Also covers a table without rows: its child count is 0, so the divisions by rowCount()
        // below are not reached.
        if (index < 0 || index >= childCount())
            return nullptr;
        if (index < rowCount())
            return accessibleControl(*table_.rowHeaders[index]);
        // Past the headers the index counts down the columns: with 7 rows, child 44 is place 37,
        // at row 37 % 7 = 2, column 37 / 7 = 5.
        const int place = index - rowCount();
        return cellAt(place % rowCount(), place / rowCount());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Goes through child(), so the search registers interfaces for the places it passes. The
        // index found is the one child() accepts.
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Compares in screen coordinates, which rect() of the children returns. Where two children
        // overlap, the lower index wins, so headers come before cells.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface *candidate = child(i);
            if (candidate->rect().contains(x, y))
                return candidate;
        }
        return nullptr;
    }

    QString text(QAccessible::Text which) const override
    {
        return which == QAccessible::Name && table_.caption ? table_.caption->caption() : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        // Starts null, and uniting with a null rectangle gives the other one, so the first label
        // sets the area. The union is in the form's pixels and is moved to the screen once at the
        // end. The caption does not count towards it.
        QRect area;
        for (const Label *header : table_.rowHeaders)
            area = area.united(header->pixelRect());
        for (int cell = 0; cell < LabelArray::Size; ++cell) {
            if (const Label *label = table_.cells->at(cell))
                area = area.united(label->pixelRect());
        }
        return globalRect(form_, area);
    }
    QAccessible::Role role() const override { return QAccessible::Table; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !form_.isVisible();
        state.readOnly = true;
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface *>(this) : nullptr;
    }

    QAccessibleInterface *caption() const override
    {
        // tablePlace does not look at captions, so being one leaves the label a direct child of
        // the form.
        return table_.caption ? accessibleControl(*table_.caption) : nullptr;
    }
    QAccessibleInterface *summary() const override { return nullptr; }
    // Never null inside the grid: the bridge asks for every place.
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        const int cell = column * rowCount() + row;
        if (Label *label = table_.cells->at(cell))
            return accessibleControl(*label);
        emptyCells_.resize(std::size_t(rowCount() * columnCount() - LabelArray::Size));
        // Slots start at the first place past the array. With 7 rows, 6 columns and 37 cells, row
        // 2 of column 5 is cell 37 and gets slot 0, and row 6 is cell 41 and gets slot 4. The
        // reference is taken after the resize, which could move the elements.
        unsigned &id = emptyCells_[std::size_t(cell - LabelArray::Size)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new EmptyCellAccessible(const_cast<TableAccessible *>(this), row, column));
        return QAccessible::accessibleInterface(id);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface *> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int row) const override
    {
        return row >= 0 && row < rowCount() ? table_.rowHeaders[row]->caption() : QString();
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    // The qualified name is needed: inside the class, columnCount would find this member and hide
    // the free function.
    int columnCount() const override { return runtime::columnCount(table_); }
    int rowCount() const override { return int(table_.rowHeaders.size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // Not part of Qt's table interface; rowHeaderOf calls it for both kinds of cell. A row outside
    // the table gives an empty list.
    QList<QAccessibleInterface *> rowHeader(int row) const
    {
        if (row < 0 || row >= rowCount())
            return {};
        return {accessibleControl(*table_.rowHeaders[row])};
    }

private:
    Form &form_;
    LabelTable &table_;
    // The places past the array's end (five in a 7 by 6 grid of 37 cells).
    mutable std::vector<unsigned> emptyCells_;
};

// Works as accessibleControl does, with the id kept in the table itself.
QAccessibleInterface *accessibleTable(Form &form, LabelTable &table)
{
    if (table.accessibleId == 0)
        table.accessibleId = QAccessible::registerAccessibleInterface(new TableAccessible(form, table));
    return QAccessible::accessibleInterface(table.accessibleId);
}

// The cast is unchecked, so the pointer must be null or come from a TableAccessible. Both callers
// keep to this: one passes accessibleTable's result, the other the table that made the empty cell.
QList<QAccessibleInterface *> rowHeaderOf(QAccessibleInterface *table, int row)
{
    return table ? static_cast<TableAccessible *>(table)->rowHeader(row) : QList<QAccessibleInterface *>();
}

} // namespace

QList<QAccessibleInterface *> ControlAccessible::rowHeaderCells() const
{
    // A control outside a table passes null and gets an empty list.
    return rowHeaderOf(place_.table ? accessibleTable(form_, *place_.table) : nullptr, place_.row);
}

QList<QAccessibleInterface *> EmptyCellAccessible::rowHeaderCells() const
{
    return rowHeaderOf(table_, row_);
}

namespace {

// The form itself: a window whose children are its drawn controls, each
// label table standing where its first control stands.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(Form *form) : QAccessibleWidget(form, QAccessible::Window) {}

    // The cast holds because formFactory constructs this class only for a Form.
    Form &form() const { return *static_cast<Form *>(widget()); }

    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const std::vector<Child> &all = children();
        if (index < 0 || index >= int(all.size()))
            return nullptr;
        if (auto *const *table = std::get_if<LabelTable *>(&all[index]))
            return accessibleTable(form(), **table);
        return accessibleControl(*std::get<Control *>(all[index]));
    }
    // Compares only with interfaces that already have an id, since one not yet made cannot be the
    // child asked about. The search therefore registers nothing. A table's cell gives -1, as it is
    // the table's child and not the form's.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const std::vector<Child> &all = children();
        for (int i = 0; i < int(all.size()); ++i) {
            if (auto *const *table = std::get_if<LabelTable *>(&all[i])) {
                if ((*table)->accessibleId != 0 && QAccessible::accessibleInterface((*table)->accessibleId) == child)
                    return i;
                continue;
            }
            const Control *control = std::get<Control *>(all[i]);
            if (control->accessibleId() != 0 && QAccessible::accessibleInterface(control->accessibleId()) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The client passes screen coordinates, while controlAt takes the form's own.
        Control *control = form().controlAt(form().mapFromGlobal(QPoint(x, y)));
        if (!control)
            return nullptr;
        QAccessibleInterface *found = accessibleControl(*control);
        // A cell or header answers through its table, the form's child.
        return tablePlace(form(), *control).table ? found->parent() : found;
    }

private:
    using Child = std::variant<Control *, LabelTable *>;

    // Worked out again only when controls or tables have been added.
    const std::vector<Child> &children() const
    {
        const Form &form = this->form();
        // The two counts are the whole key, so a table needs its headers and cells before the
        // first call that counts it. Both start at 0, which matches the empty list of a form
        // without controls.
        if (cachedControls_ == form.designOrder().size() && cachedTables_ == form.labelTables().size())
            return children_;
        children_.clear();
        // Tables already in the list. The first label of a table puts the table there and its
        // later ones are skipped: controls in the order A, header, cell, B give the children A,
        // table, B.
        std::vector<const LabelTable *> placed;
        for (const auto &control : form.designOrder()) {
            const TablePlace place = tablePlace(form, *control);
            if (!place.table) {
                children_.push_back(control.get());
            } else if (std::find(placed.begin(), placed.end(), place.table) == placed.end()) {
                placed.push_back(place.table);
                children_.push_back(place.table);
            }
        }
        cachedControls_ = form.designOrder().size();
        cachedTables_ = form.labelTables().size();
        return children_;
    }

    mutable std::vector<Child> children_;
    mutable std::size_t cachedControls_ = 0;
    mutable std::size_t cachedTables_ = 0;
};

// Qt offers objects of other classes here as well; null tells it that this factory has no
// interface for them. The cast also accepts classes derived from Form.
QAccessibleInterface *formFactory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new FormAccessible(form);
    return nullptr;
}

} // namespace

void notifyAccessibleChange(const Control &control, AccessibleChange change)
{
    // An id of 0 means no interface was ever handed out, so no client can hold an outdated name or
    // description. Nothing is registered just to report a change.
    if (!QAccessible::isActive() || control.accessibleId() == 0)
        return;
    QAccessibleEvent event(QAccessible::accessibleInterface(control.accessibleId()),
                           change == AccessibleChange::Name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void notifyAccessibleFocus(Label &label)
{
    // Tested first so that no interface is made while accessibility is off.
    if (!QAccessible::isActive())
        return;
    // The focus may reach a label no client has asked for yet.
    QAccessibleEvent event(accessibleControl(label), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// Sends one name event for each cell that has a registered interface; notifyAccessibleChange drops
// the rest. ControlAccessible::text calls cellName anew at each request, so there is no stored
// name to refresh.
void notifyCellNamesChanged(const LabelTable &table)
{
    if (!table.cells)
        return;
    for (int cell = 0; cell < LabelArray::Size; ++cell) {
        if (const Label *label = table.cells->at(cell))
            notifyAccessibleChange(*label, AccessibleChange::Name);
    }
}

// Deletes the interface, so pointers to it end here too. For a table this runs ~TableAccessible,
// which calls back in for its empty cells. The id is passed by value: the caller's copy keeps its
// old number and must not be used again.
void forgetAccessibleControl(unsigned id)
{
    if (id != 0)
        QAccessible::deleteAccessibleInterface(id);
}

void installFormAccessibility()
{
    // The initialiser of a local static runs once, so repeated calls install the factory a single
    // time. Call this before a client first asks for a form, because QAccessible keeps the
    // interface it has made for an object.
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace runtime
