#pragma once

#include <QString>

// The user-interface language.
//
// Form texts are written in Portuguese in the sources, inside tr() of the form's class, and every
// form re-applies them when the language changes (changeEvent / QEvent::LanguageChange ->
// retranslateUi()). Spanish and English come from translations/korva_es.ts and korva_en.ts,
// compiled at build and embedded in the library. Messages built in the code (the operator
// messages, error texts) are never wrapped in tr(): they stay Portuguese in every language.
namespace ui {

enum Idioma : int { Portugues = 1, Espanhol = 2, Ingles = 3 };

// Makes a language active: 1 Portuguese, 2 Spanish, 3 English; any other number is Portuguese.
// Open forms switch their texts at once; forms created later start in it.
void AplicaIdioma(int idioma);
int IdiomaAtivo();

// The "LANGUAGE" parameter as a number: 1 when it is missing or not a whole number.
int IdiomaDoParametro(const QString& valor);

} // namespace ui
