#pragma once
// The text fields by the names zorbal-render's JSON and output names use: the names
// of TTitlePageFields' members.

#include <string>
#include <string_view>
#include <utility>

#include "titlepage/TitlePage.h"

namespace render {

inline constexpr std::pair<std::string_view, std::string TTitlePageFields::*> kTextFields[] = {
    {"Heading", &TTitlePageFields::Heading},
    {"Institution", &TTitlePageFields::Institution},
    {"Department", &TTitlePageFields::Department},
    {"WorkName", &TTitlePageFields::WorkName},
    {"Note", &TTitlePageFields::Note},
    {"PerformerRole", &TTitlePageFields::PerformerRole},
    {"Performer", &TTitlePageFields::Performer},
    {"GroupRole", &TTitlePageFields::GroupRole},
    {"Group", &TTitlePageFields::Group},
    {"CheckerRole", &TTitlePageFields::CheckerRole},
    {"Checker", &TTitlePageFields::Checker},
    {"City", &TTitlePageFields::City},
    {"Year", &TTitlePageFields::Year},
    {"Variant", &TTitlePageFields::Variant},
};

}  // namespace render
