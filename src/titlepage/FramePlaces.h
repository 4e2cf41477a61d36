#pragma once
// Where the printed page puts its text inside the frame, for both of its printed forms:
// the PDF's print sheet (pdf/PrintSheet.cpp) and the Word document's layout
// (docx/PageLayout.cpp), which must agree to the point. In twips (1/20 pt), Word's unit;
// the print sheet writes them in points.

// The places held for the work's name and the city: the top of their lines at least this
// far below the top of the frame cell's content. 306.75 pt: three heading lines of 32 pt
// and their gaps, six spacer lines and the work name's own margin, as the browser lays
// them out. 735.25 pt: where the city stands on a typical page (variant and note given).
inline constexpr int kNameTop = 6135;
inline constexpr int kCityTop = 14705;
// The room between each of the frame's side lines and the text, 4 pt, so that no wrapped
// word touches a line.
inline constexpr int kSideSpace = 80;
// The role block begins this far into the frame's inside, in percent of its width.
inline constexpr int kRolePercent = 60;
