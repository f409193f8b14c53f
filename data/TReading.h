#pragma once

// How a relation without a key will be read. A grid moves both ways and returns to any
// record, so the database keeps the rows it has given for a return. A reader that passes
// once from the first record to the last (an export) says so, and the database gives each
// row as it comes, keeping nothing: on a server that must sort a query's result this is
// the difference between sorting into a stored copy and sorting as the rows are sent.
// Such a reading cannot go back: asking for an earlier record raises.
enum class TReading { Scrollable, Forward };
