#pragma once

#include <QMainWindow>
#include <QPixmap>

class QLabel;
class QKeyEvent;

// The splash window: one image, shown at its own size in a full-screen
// window. Space closes it; every key press is logged with its key code.
class MainWindow : public QMainWindow
{
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* lab = nullptr;
    QPixmap pm;
};
