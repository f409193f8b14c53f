#pragma once

// What the export does where a table section ends: nothing more, or a row of sums.
enum THTMLBreakAction { baNone = 0, baSum = 1 };
