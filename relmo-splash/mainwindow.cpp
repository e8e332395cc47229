#include "mainwindow.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>

MainWindow::MainWindow(const QPixmap& image, QWidget* parent)
    : QMainWindow(parent), pm(image)
{
    lab = new QLabel();
    lab->setPixmap(pm);
    setCentralWidget(lab);
}

MainWindow::~MainWindow() = default;  // the central widget is the window's child

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    qDebug() << event->key();
    if (event->key() == Qt::Key_Space)
        close();
}
