// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: a bare Qt window of the same size and nothing in
// it. Run with the autopilot library, which quits it after its first paint, beside the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setFixedSize(610, 400);
  window.show();
  return QApplication::exec();
}
