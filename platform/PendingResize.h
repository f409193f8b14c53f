#pragma once

class QWidget;

// Qt keeps back the resize event of a widget that has not been shown, so until then its
// children keep their old geometry and its resize handling has not run. This delivers the
// held-back event now, as showing the widget would; false when none was pending. The flag
// goes before the event, so a size read during the handling does not deliver it twice.
bool DeliverPendingResize(QWidget& widget);
