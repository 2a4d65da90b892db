// SPDX-License-Identifier: GPL-3.0-or-later
#include "formaccessible.h"

#include "controls.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace runtime {

// One drawn control as assistive technology sees it.
class ControlAccessible final : public QAccessibleInterface {
public:
    ControlAccessible(Form &form, Control &control) : form_(form), control_(control) {}

    bool isValid() const override { return true; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return form_.windowHandle(); }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(&form_); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Name && control_.kind() == ControlKind::Label)
            return static_cast<const Label &>(control_).caption();
        if (which == QAccessible::Description || (which == QAccessible::Name && control_.kind() == ControlKind::Picture))
            return control_.toolTipText();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        const QRect local = control_.pixelRect();
        return QRect(form_.mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        return control_.kind() == ControlKind::Label ? QAccessible::StaticText : QAccessible::Graphic;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !control_.visible() || !form_.isVisible();
        state.readOnly = true;
        return state;
    }

private:
    Form &form_;
    Control &control_;
};

QAccessibleInterface *accessibleControl(Control &control)
{
    if (control.accessibleId_ == 0)
        control.accessibleId_ = QAccessible::registerAccessibleInterface(new ControlAccessible(control.form_, control));
    return QAccessible::accessibleInterface(control.accessibleId_);
}

namespace {

// The form itself: a window whose children are its drawn controls.
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(Form *form) : QAccessibleWidget(form, QAccessible::Window) {}

    Form &form() const { return *static_cast<Form *>(widget()); }

    int childCount() const override { return int(form().designOrder().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const auto &controls = form().designOrder();
        if (index < 0 || index >= int(controls.size()))
            return nullptr;
        return accessibleControl(*controls[index]);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto &controls = form().designOrder();
        for (int i = 0; i < int(controls.size()); ++i) {
            if (controls[i]->accessibleId() != 0 && QAccessible::accessibleInterface(controls[i]->accessibleId()) == child)
                return i;
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        Control *control = form().controlAt(form().mapFromGlobal(QPoint(x, y)));
        return control ? accessibleControl(*control) : nullptr;
    }
};

QAccessibleInterface *formFactory(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new FormAccessible(form);
    return nullptr;
}

} // namespace

void notifyAccessibleChange(const Control &control, AccessibleChange change)
{
    if (!QAccessible::isActive() || control.accessibleId() == 0)
        return;
    QAccessibleEvent event(QAccessible::accessibleInterface(control.accessibleId()),
                           change == AccessibleChange::Name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void forgetAccessibleControl(unsigned id)
{
    if (id != 0)
        QAccessible::deleteAccessibleInterface(id);
}

void installFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(formFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace runtime
