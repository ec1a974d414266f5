#pragma once
// Keeps the program's top-level windows in the order in which they were last
// opened, so that closing the program can close them newest first.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tessaro {

class OpenWindows : public QObject {
    Q_OBJECT
public:
    explicit OpenWindows(QObject* parent = nullptr);
    ~OpenWindows() override;

    // Closes every open window except the given one, most recently opened first.
    void closeAllBut(const QWidget* keep);
    // Open windows, oldest first.
    QList<QWidget*> windows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> order_;
};

} // namespace tessaro
