// A program's manual page made from its --help text, so that the two always
// say the same. The --help texts of demo and demo-capture are laid out for it:
//
//   usage: PROGRAM [--option VALUE]...      the SYNOPSIS, each [group] a word the
//          [--more]                         reader's width fills lines with
//
//   Running text.                           DESCRIPTION, up to the options
//
//     --option VALUE      what it does,     OPTIONS: a line from two spaces and a
//                         continued         dash starts an option; its name and
//     --switch            what it does      value end at two spaces or more
//
//   Heading: running text                   a section of its own, HEADING, whose
//     term     what it means                items start two spaces in (a term, two
//       continued                           spaces, its text; or text alone) and
//     an item of text alone                 go on four spaces in or more
//
// A paragraph without a heading belongs to the section before it.
#pragma once

#include <string>
#include <string_view>

struct ManPageTitle {
  std::string_view program;  // "demo-capture"
  int section;               // 1 for a user command, 6 for a game
  std::string_view summary;  // the NAME line's description
  std::string_view source;   // "demo-capture 1.0.0"
  std::string_view date;     // of the release, "2026-12-25"
};

// The page in the man macros (groff_man(7)), clean under `mandoc -Tlint`: no
// paragraph macro where a section or an item begins one anyway, and no input
// line longer than 80 bytes.
std::string HelpToMan(const ManPageTitle& title, std::string_view help);
