#pragma once

#include <QStringList>

// korva-station verificar: the whole station checked before the shift (estacao/Verificacao.h).
int comandoVerificar(const QStringList& args);
