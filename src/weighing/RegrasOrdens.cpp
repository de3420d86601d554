/*
 * Decides the order grid's cell colours and formats its quantity figures. CorDaOrdem tests the
 * yield flag through ValorIgual, and FormataQuantidade parses quantities the same way, from the
 * value's trimmed text.
 */
#include "RegrasOrdens.h"

#include "app/FormatSettings.h"

#include <cmath>

namespace weighing {

bool ValorIgual(const QVariant& v, double n)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == n;
}

CorCelula CorDaOrdem(bool focada, const QVariant& utilizaRendimento, const QString& situacao,
                     const QString& situacaoTabelaPcp)
{
    if (focada)
        return {kAzulFoco, QColor(Qt::white)};
    if (situacao == u"A")
        return {std::nullopt, kCinza};
    // A null or non-numeric flag is not equal to 0, so it takes the yield-control branch below.
    if (ValorIgual(utilizaRendimento, 0)) {
        if (situacao == u"P")
            return {std::nullopt, QColor(Qt::black)};
        return {};
    }
    if (situacao == u"P" && situacaoTabelaPcp == u"Programada")
        return {std::nullopt, QColor(Qt::black)};
    if (situacao == u"P" && situacaoTabelaPcp == u"Iniciada")
        return {std::nullopt, kVerde};
    return {};
}

namespace {

QString agrupa(qint64 inteiro, const QString& separador)
{
    const bool negativo = inteiro < 0;
    QString digitos = QString::number(negativo ? -inteiro : inteiro);
    // Separators go in from the right, one every three digits: 1234567 gives "1234,567" and then
    // "1,234,567".
    for (qsizetype i = digitos.size() - 3; i > 0; i -= 3)
        digitos.insert(i, separador);
    return negativo ? u'-' + digitos : digitos;
}

} // namespace

QString FormataQuantidade(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        return v.toString();
    const QChar sep = korva::app::FormatSettings::ThousandSeparator();
    // llround takes halves away from zero (2.5 gives 3). Text that does not parse is returned
    // unchanged, and a null separator means no grouping.
    return agrupa(qint64(std::llround(d)), sep.isNull() ? QString() : QString(sep));
}

QString FormataSoma(double v) { return QString::number(qint64(std::llround(v))); }

} // namespace weighing
