#pragma once
#include <QString>
#include <utility>
#include <vector>

// A query's parameters: each name (without its ':') and the value as the user typed it,
// which the database reads as the type the query gives the parameter.
using TQueryParams = std::vector<std::pair<QString, QString>>;
