#include "mainwindow.h"

#include <QDebug>
#include <QKeyEvent>
#include <QLabel>

#ifndef RELMO_SPLASH_IMAGE
#define RELMO_SPLASH_IMAGE "/usr/local/bin/RelmoMsg.png"
#endif

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    // A missing or unreadable image leaves the pixmap empty: the window is
    // then shown empty, and Space still ends the program.
    pm.load(QStringLiteral(RELMO_SPLASH_IMAGE));
    lab = new QLabel();
    lab->setPixmap(pm);
    setCentralWidget(lab);
}

MainWindow::~MainWindow()
{
    delete lab;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    qDebug() << event->key();
    if (event->key() == Qt::Key_Space)
        close();
}
