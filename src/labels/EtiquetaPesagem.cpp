/*
 * Prints a weighing's label on the layout of its slaughter destination or its production line.
 * Each function checks that the layout is set and active; if not, it answers a Recusa panel for
 * the operator without printing. Otherwise it builds the layout's parameters from the weighing
 * data, expands the layout with LinhasLayoutExportacao and sends the lines to the given port. It
 * answers nullopt once the lines have been handed to EnviaLinhas.
 */
#include "EtiquetaPesagem.h"

#include "LayoutExportacao.h"

#include "db/Values.h"

#include <QDateTime>

namespace labels {

namespace {

// The layout's panel: size 15, only Ok, no sound, the reader rule.
recording::Recusa recusaLayout(const QString& mensagem)
{
    recording::Recusa r;
    r.mensagem = mensagem;
    r.tamanhoFonte = 15;
    r.forma = recording::FormaMensagem::Painel;
    r.regraLeitor = true;
    return r;
}

QString inativo(const QString& layout)
{
    return QStringLiteral("O Layout (") + layout + QStringLiteral(") encontra-se inativo! Por favor, verifique! ");
}

// Any non-zero number counts as active.
bool ativo(const QVariant& v) { return db::numberOf(v) != 0; }

QVariant dataHora(const QVariant& v)
{
    // A null or invalid value gives an empty QVariant, so the DateTime parameter is passed as
    // null.
    if (v.isNull() || !v.isValid())
        return {};
    // A value holding only a date becomes that day at 00:00.
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

} // namespace

std::optional<recording::Recusa> ImprimeEtiquetaDestino(db::Database& db, const weighing::DadosImpressao& dados,
                                                       const QString& porta)
{
    if (dados.layoutDestino.isNull() || !dados.layoutDestino.isValid())
        return recusaLayout(QStringLiteral("É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"));
    const double layout = db::numberOf(dados.layoutDestino);
    // The message names the layout by its number, as text.
    if (!ativo(dados.layoutDestinoAtivo))
        return recusaLayout(inativo(db::numberText(layout)));
    // dataProducao is wrapped in a QVariant so that it goes through the same null and date-only
    // handling as DATA_ABATE.
    const QList<ParametroLayout> parametros{
        {QStringLiteral("LOTE"), db::ParamType::String, dados.lote},
        {QStringLiteral("DATA_PRODUCAO"), db::ParamType::DateTime, dataHora(QVariant(dados.dataProducao))},
        {QStringLiteral("DATA_ABATE"), db::ParamType::DateTime, dataHora(dados.dataAbate)},
        {QStringLiteral("DIA"), db::ParamType::String, dados.dia},
    };
    EnviaLinhas(LinhasLayoutExportacao(db, layout, parametros), porta);
    return std::nullopt;
}

std::optional<recording::Recusa> ImprimeEtiquetaLinha(db::Database& db, const weighing::DadosImpressao& dados,
                                                     const QString& porta)
{
    if (dados.layoutLinha.isNull() || !dados.layoutLinha.isValid())
        return recusaLayout(
            QStringLiteral("É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"));
    // Unlike the destination layout, the line layout's message names it by its description.
    if (!ativo(dados.layoutLinhaAtivo))
        return recusaLayout(inativo(dados.descricaoLayoutLinha));
    const QList<ParametroLayout> parametros{
        {QStringLiteral("ID_ORDEM_PRODUCAO"), db::ParamType::Float, dados.id_ordem_producao},
    };
    // The line layout receives only the production order, as a Float parameter.
    EnviaLinhas(LinhasLayoutExportacao(db, db::numberOf(dados.layoutLinha), parametros), porta);
    return std::nullopt;
}

} // namespace labels
