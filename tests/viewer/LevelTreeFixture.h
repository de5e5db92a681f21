// A small report with a level tree, written by the test report writer and
// loaded: two regions, their sites, a place under a site and one under a
// region, and level names for the first three levels.
#pragma once
#include <string>
#include <vector>

#include "../engine/PageFixture.h"

namespace klrtest {

inline fixture::Report LevelTreeReport()
{
    fixture::Report r;
    r.pages.push_back(fixture::Page {{fixture::Run("Nord Lille", 600, -1000, 3000, -1200, 1)}});
    r.levels = {fixture::Level(1, 1, 0, "Nord"),    fixture::Level(1, 2, 0, "Sud"),
                fixture::Level(2, 10, 1, "Lille"),  fixture::Level(2, 20, 2, "Nice"),
                fixture::Level(2, 11, 1, "Arras"),  fixture::Level(3, 100, 10, "Gare"),
                fixture::Level(3, 101, 20, "Port"), fixture::Level(3, 102, 1, "Centre")};
    r.levelNames = {"Region", "Site", "Place", "", "", ""};
    return r;
}

// Writes r under name and loads it into rep.
template <class Rep>
void LoadReport(Rep& rep, const fixture::Report& r, const std::string& name)
{
    fixture::Load(rep, r, name);
}

} // namespace klrtest
