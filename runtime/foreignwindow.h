// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace runtime {

// An X window that another program owns (a screen-saver host's), which a
// widget draws into as its native child. Qt neither resizes a child of a
// foreign window nor tells when that window goes, so this listens to the X
// server for both.
class ForeignParent final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Null off X, or when the X server has no window `id`.
    static std::unique_ptr<ForeignParent> open(quint32 id);
    // The root window of the display's default screen, or 0 off X.
    static quint32 rootWindow();
    ~ForeignParent() override;

    // Makes `child` a native child covering the whole parent, now and after
    // every resize of it. The child takes no input and no focus: the host
    // has them.
    void embed(QWidget &child);
    // The parent's size in X pixels.
    QSize size() const { return size_; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // The X server destroyed the parent, and the child with it.
    void parentDestroyed();

private:
    ForeignParent(quint32 id, QSize size);
    void fitChild();

    quint32 id_;
    QSize size_;
    std::unique_ptr<QWindow> window_;
    QPointer<QWidget> child_;
};

// Names `window` for the desktop on X: its WM_CLASS, by which docks and task
// bars find its desktop entry. Qt names the class after the application, which
// must stay the program's own name; off X this does nothing.
void setWindowClass(QWindow &window, const QByteArray &instance, const QByteArray &className);

} // namespace runtime
