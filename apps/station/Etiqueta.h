#pragma once

#include <QStringList>

// korva-station etiqueta --layout N --caixa NUMERO --png ARQUIVO [...]: see the tool's help.
int comandoEtiqueta(const QStringList& args);
