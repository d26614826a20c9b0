// The texts a user reads, in the language chosen for the run. The core has no Qt: the editor and
// the converter install a translator at start-up that looks texts up in the program's compiled
// translation; with none installed (Japanese, the default, and the core's own tests) every text
// is its own translation.
//
// Every text is marked where it is written so the translation tools find it: Translate() where
// it is used at once, VARNET_TEXT() in a table, translated at its use by Translate(context, text)
// with the same context.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#define VARNET_TEXT(context, text) text

using TTranslator = std::string (*)(const char* context, const char* text);

// Installs translator for every later Translate(); null goes back to the texts as written.
void SetTranslator(TTranslator translator);

// text in the chosen language; context groups the texts of one unit.
std::string Translate(const char* context, const char* text);

// text with %1, %2, ... replaced by the values in their order; a translation may move them.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);
