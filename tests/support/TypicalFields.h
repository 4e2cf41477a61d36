#pragma once
// The fields of a typical title page, one set for every test and benchmark that needs
// one (the benchmarks take it from here too, header only).

#include "titlepage/TitlePage.h"

namespace testing_support {

inline TTitlePageFields TypicalFields() {
  TTitlePageFields f;
  f.Heading = "Министерство образования и науки Российской Федерации";
  f.Institution = "Московский государственный технический университет";
  f.Department = "Кафедра вычислительной техники";
  f.WorkName = "Отчёт по лабораторной работе №3";
  f.Note = "по курсу «Программирование»";
  f.PerformerRole = "Выполнил:";
  f.Performer = "Иванов И. И.";
  f.GroupRole = "Группа:";
  f.Group = "ИВТ-21";
  f.CheckerRole = "Проверила:";
  f.Checker = "Петрова П. П.";
  f.City = "Москва";
  f.Year = "2024";
  f.VariantOn = true;
  f.Variant = "7";
  return f;
}

}  // namespace testing_support
