#pragma once

// Where a keyed read starts relative to a key (or, without one, to the table's first or
// last record): the window of records and the drivers speak the same terms.
enum class TSeek { After, AtOrAfter, Before, AtOrBefore };
