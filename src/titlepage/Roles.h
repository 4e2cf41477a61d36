#pragma once
// The words a page may put before the performer, the group and the checker: the window's
// three lists, in their order. The first of each is the one the window shows at its first
// start, and the one zorbal-render gives a record that names none.

#include <array>

inline constexpr std::array<const char*, 2> kPerformerRoles{"Выполнил:", "Выполнила:"};
inline constexpr std::array<const char*, 2> kGroupRoles{"Группа:", "Поток:"};
inline constexpr std::array<const char*, 2> kCheckerRoles{"Проверил:", "Проверила:"};
