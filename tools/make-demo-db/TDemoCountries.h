#pragma once
#include <vector>

// One row of the demo's countries table. Figures are rounded public facts (area in
// square kilometres, population, gross domestic product per head in US dollars);
// `founded` is the date of independence or founding as ISO text.
struct TDemoCountry {
  const char* name;
  const char* capital;
  const char* continent;
  double area;
  long long population;
  const char* founded;
  bool landlocked;
  double gdpPerHead;
  const char* flag;  // a TDemoFlag code
};

// The rows in table order: grouped by continent, so that a break on the continent
// makes one section per continent.
const std::vector<TDemoCountry>& DemoCountries();
