#pragma once
#include <QWidget>

// Readies a modal box or dialog of the program before it is shown. It opens above every
// window of the program: the program keeps windows on top of the others (the tips window,
// the column dialogs), and a modal box under one of them could be neither seen nor reached,
// while its modality blocks the window that covers it. Kept on top itself, the box is the
// newest window of the top layer, which every window manager (and bare X) shows above the
// older ones. Qt's own placement keeps it within the available screen.
inline void PrepareModalBox(QWidget& box) { box.setWindowFlag(Qt::WindowStaysOnTopHint, true); }
