/*
 * Takes one scanned code through the weighing screen's intake. LeCodigo blocks re-entry, stores
 * the trimmed code in the shared EstadoLeitura and runs a pre-look-up chosen by the code's shape
 * (traceability label or stock box). processaLeituraEtiqueta then applies the order guards and
 * dispatches by path; the own stock path, ramoEstoque, chooses between box validation and
 * traceability validation. Every refusal goes through recusa, which sets the state's flags, has
 * the screen show it, may clear the code (later steps test for an empty code to stop) and may
 * throw Aborto, which only LeCodigo catches. memo_ lives for one read, while lista_ (a hook's
 * labels) outlives reads.
 */
#include "LeituraEtiqueta.h"

#include "CodigoEtiqueta.h"
#include "LocalizaOrdem.h"

#include "db/Query.h"
#include "db/Sql.h"
#include "db/Values.h"

namespace reading {

namespace {

// The message when the order switches label reading off is these two halves around the order's PCP
// table number, written without decimals.
const QString kMsgLeituraDesativada1 = QStringLiteral("Leitura de Etiqueta desativada na Ordem de Produção (");
const QString kMsgLeituraDesativada2 = QStringLiteral(") para esta Matéria-Prima!");
const QString kMsgLoteEncerrado = QStringLiteral("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! ");

// Whether the order's product is quartered automatically (only where the installation makes stock
// at slaughter).
const db::Sql Q_VerificaQuarteioAutomatico{"reading.Q_VerificaQuarteioAutomatico", {
    "SELECT pkg_regra_quarteio_automatico.PRODUTO_QUARTEIO_AUTOMATICO(PR.SEQUENCIAL_PRODUTO) quarteio_automatico,",
    "       PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO",
    "  FROM KORVA_VEN.PRODUTO PR, KORVA.CONFIG_KORVA C",
    " WHERE PR.CODIGO_PRODUTO = :CODIGO_PRODUTO AND C.GERAR_ESTOQUE_ABATE = 'X'"}};

} // namespace

// The product counts as automatic only when the query returns a row and its first column is 1. No
// row happens when the installation does not make stock at slaughter or the code matches no
// product. In that case nothing is filled and falhou stays false.
LeituraEtiqueta::Quarteio LeituraEtiqueta::quarteioAutomatico(const ContextoLeitura& ctx)
{
    Quarteio r;
    db::Query q(db_);
    q.setSQL(Q_VerificaQuarteioAutomatico);
    db::bindTypedNumber(q.ParamByName(QStringLiteral("CODIGO_PRODUTO")), ctx.codigo_produto_ordem);
    q.Open();
    if (q.IsEmpty() || db::numberOf(q.Fields(0).AsVariant()) != 1)
        return r;
    r.automatico = true;
    r.sequencial_produto = db::numberOf(q.FieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).AsVariant());
    tela_.PreencheProduto(q.FieldByName(QStringLiteral("CODIGO_PRODUTO")).AsString(), false);
    // The Tendal table id is stored whether or not the look-up refuses; a refusal also plays the
    // error sound and marks the quarter look-up failed.
    const OrdemTendal t = BuscaOrdemTendal(db_, ctx.codigo_empresa);
    e_.id_tabela_pcp_tendal = t.id_tabela_pcp_tendal;
    if (t.recusa) {
        tela_.SomErro();
        recusa(t.recusa);
        r.falhou = true;
    }
    return r;
}

// Returns false and does nothing without a refusal, so callers write "if (recusa(...)) return;".
// Flags are set and the code cleared before Aborto is thrown, so they stay set when the read is
// cut short.
bool LeituraEtiqueta::recusa(const std::optional<RecusaLeitura>& r)
{
    if (!r)
        return false;
    const ContextoLeitura ctx = tela_.Contexto();
    // erroUSB is set when the refusal re-arms the reader, or when it follows the reader rule and
    // the screen reads through the keyboard.
    if (r->rearmaLeitor || (r->regraLeitor && ctx.leitorTeclado()))
        e_.erroUSB = true;
    if (r->marcaGancheira && ctx.lendo_gancheira)
        e_.erroEtqGancheira = true;
    tela_.Recusa(*r);
    if (r->erro)
        e_.v_erro = true;
    if (r->encerraPesando)
        e_.Pesando = false;
    // Etiqueta and Entrada always clear the code; EtiquetaManual clears it only while manual entry
    // is on.
    if (r->limpeza == LimpezaLeitura::Etiqueta || r->limpeza == LimpezaLeitura::Entrada
        || (r->limpeza == LimpezaLeitura::EtiquetaManual && ctx.leituraManual))
        e_.CodBarra.clear();
    if (r->abortaLeitura)
        throw Aborto{};
    return true;
}

// The order is selected before the refusal is shown, because one look-up can both find an order
// and refuse.
void LeituraEtiqueta::selecionaOrdem(const OrdemLocalizada& o)
{
    if (o.id_ordem_producao)
        tela_.SelecionaOrdem(*o.id_ordem_producao);
    recusa(o.recusa);
}

// Skipped when the label field is empty, e.g. after an earlier refusal reset it.
void LeituraEtiqueta::validaProcedencia(std::optional<double> idLoteEntrada)
{
    if (tela_.EtiquetaVazia())
        return;
    recusa(ValidaProcedencia(db_, tela_.Contexto(), e_.id_carcaca_pesagem, idLoteEntrada));
}

// A stock box found for the code is checked for movement and origin first. A moved box still fills
// the product field (without focus) before the refusal. Without a box, the read goes on only in
// reader modes when the order's product is quartered automatically.
void LeituraEtiqueta::preConsultaRastreabilidade(const ContextoLeitura& ctx)
{
    const std::optional<CaixaEstoque> caixa = LeCaixaEstoque(db_, e_.CodBarra, ctx.codigo_empresa, &memo_);
    if (caixa) {
        if (auto r = VerificaMovimentacaoEtiqueta(*caixa)) {
            tela_.PreencheProduto(caixa->codigo_produto, false);
            recusa(r);
            return;
        }
        if (recusa(VerificaOrigemEtiqueta(*caixa, ctx)))
            return;
    }
    const Quarteio qa = quarteioAutomatico(ctx);
    if (qa.falhou)
        return;
    // Example: no box in meBalanca is refused even when automatic; no box in meLeitor with
    // automatic quartering goes on with the product's sequencial from quarteioAutomatico.
    if (!caixa && !((ctx.modo == meLeitor || ctx.modo == meLeitorBalanca) && qa.automatico)) {
        recusa(RejeicaoEntrada(kMsgNaoLocalizadaEstoque));
        return;
    }
    const double sequencial = caixa ? caixa->sequencial_produto : qa.sequencial_produto;
    // A record that is no number finds no order: the look-up's own message tells it.
    const double registro = RegistroAbateDoCodigo(e_.CodBarra).value_or(0);
    selecionaOrdem(LocalizaOrdemPorAbate(db_, tela_.Contexto(), sequencial, registro));
    // The order look-up's refusal may have emptied the code; procedence and the second look-up
    // would then work on nothing.
    if (e_.CodBarra.isEmpty())
        return;
    validaProcedencia(caixa ? std::optional<double>(caixa->id_lote_entrada) : std::nullopt);
    // With a box, the order is looked up once more by the box's raw material, after the selection
    // by slaughter record.
    if (caixa)
        selecionaOrdem(LocalizaOrdemPorMateriaPrima(db_, tela_.Contexto(), caixa->sequencial_produto));
}

// Only stock boxes count here. When no box is found nothing happens, and the dispatch in
// processaLeituraEtiqueta still runs.
void LeituraEtiqueta::preConsultaEstoque(const ContextoLeitura& ctx)
{
    const std::optional<CaixaEstoque> caixa = LeCaixaEstoque(db_, e_.CodBarra, ctx.codigo_empresa, &memo_);
    if (!caixa)
        return;
    if (auto r = VerificaMovimentacaoEtiqueta(*caixa)) {
        tela_.PreencheProduto(caixa->codigo_produto, false);
        recusa(r);
        return;
    }
    selecionaOrdem(LocalizaOrdemPorMateriaPrima(db_, ctx, caixa->sequencial_produto));
    if (e_.CodBarra.isEmpty())
        return;
    validaProcedencia(caixa->id_lote_entrada);
    // The box's product goes in with focus last, after the order selection may have put the
    // order's product there.
    tela_.PreencheProduto(caixa->codigo_produto, true);
}

void LeituraEtiqueta::LeCodigo(const QString& codigo)
{
    if (lendo_) {
        // The read under way owns the screen; a code that arrives meanwhile is not queued.
        tela_.SomErro();
        return;
    }
    lendo_ = true;
    // Emptied per read, so layouts and stock rows one read cached are not seen by the next.
    memo_ = {};
    // Resets lendo_ on every exit from LeCodigo, exceptions included, so the next code is
    // accepted.
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{lendo_};

    // An empty code skips all look-ups but still reaches the scale flags at the end.
    e_.CodBarra = codigo.trimmed();
    tela_.MostraCodigo(e_.CodBarra);
    bool abortou = false;
    if (!e_.CodBarra.isEmpty()) {
        // The reader stays suspended for the whole read and is released on each of the three ways
        // out below.
        tela_.SuspendeLeitor();
        try {
            const ContextoLeitura ctx = tela_.Contexto();
            switch (PreConsultaDoCodigo(e_.CodBarra)) {
            case PreConsulta::Rastreabilidade:
                preConsultaRastreabilidade(ctx);
                break;
            case PreConsulta::Estoque:
                if (tela_.ProdutoPodeFocar())
                    preConsultaEstoque(ctx);
                break;
            case PreConsulta::Nenhuma:
                break;
            }
            // Runs after either pre-look-up even when it refused; a refusal that emptied the code
            // makes it skip the dispatch.
            processaLeituraEtiqueta();
        } catch (const Aborto&) {
            // Aborto is swallowed, so the usual end (FimDaLeitura, release, code cleared) still
            // runs; only the trailing mode flags are skipped.
            abortou = true;
        } catch (...) {
            // Every way out releases the reader and forgets the code.
            tela_.LiberaLeitor();
            e_.CodBarra.clear();
            // Other exceptions release the reader and propagate without FimDaLeitura.
            throw;
        }
        tela_.FimDaLeitura();
        tela_.LiberaLeitor();
        e_.CodBarra.clear();
    }
    if (abortou)
        return;
    const ContextoLeitura ctx = tela_.Contexto();
    if (ctx.leituraManual && ctx.modo == meLeitor)
        tela_.DesligaEntradaManual();
    if (ctx.modo == meBalanca || ctx.modo == meLeitorBalanca) {
        // In the scale modes the weighing is on unless this read was refused; e.g. v_erro true
        // leaves Pesando false.
        e_.Pesando = !e_.v_erro;
        e_.v_validar_nova_pesagem = true;
    }
}

void LeituraEtiqueta::processaLeituraEtiqueta()
{
    // A hook's list cancelled by the operator goes with the next read.
    if (lista_ && lista_->fim == ListaEtiquetasLidas::Fim::Cancelada) {
        lista_.reset();
        tela_.EtiquetasLidas(lista_);
    }
    if (!e_.CodBarra.isEmpty()) {
        const ContextoLeitura ctx = tela_.Contexto();
        // With label reading switched off for the order, every code is refused on the panel, with
        // focus on the hook tare.
        if (ctx.ignoraLeituraEtiqueta == 1) {
            RecusaLeitura r;
            r.mensagem = kMsgLeituraDesativada1 + QString::number(ctx.id_tabela_pcp_ordem, 'f', 0) + kMsgLeituraDesativada2;
            r.tamanhoFonte = 14;
            r.forma = FormaRecusa::Painel;
            r.regraLeitor = false;
            r.foco = FocoRecusa::TaraGancheira;
            recusa(r);
        } else {
            // With a code present, v_erro starts false here, so the end-of-read flags in LeCodigo
            // reflect refusals from this point on.
            e_.v_erro = false;
            e_.lendo_pallet = false;
            // Without yield use and with situation "A", the read is refused without sound and the
            // screen is disabled.
            if (ctx.utiliza_rendimento != 1 && ctx.situacao == u"A") {
                RecusaLeitura r;
                r.mensagem = kMsgLoteEncerrado;
                r.forma = FormaRecusa::Aviso;
                r.som = false;
                r.regraLeitor = false;
                r.desabilitaTela = true;
                recusa(r);
            } else {
                // The per-read numbers are zeroed before dispatch, so a path that sets only some
                // of them never carries the previous read's values.
                e_.id_lote_entrada = e_.id_carcaca_pesagem = e_.id_registro_abate = 0;
                e_.id_endereco_almoxarifado = e_.minimoMesesCronologia = e_.maximoMesesCronologia = 0;
                e_.banda = 0;
                e_.vLendoPallet = false;
                // A leading 'P' marks a pallet before dispatch; the Pallet path below sets the
                // flag again itself.
                if (e_.CodBarra.startsWith(u'P'))
                    e_.vLendoPallet = true;
                const Despacho d = DespachaLeitura(e_.CodBarra, ctx.modo);
                switch (d.caminho) {
                case Caminho::Recusado:
                    recusa(RejeitaLeitura(d.mensagem, 20));
                    break;
                case Caminho::LeituraGancheira:
                    tela_.LeituraGancheira();
                    break;
                case Caminho::AgrupadoPorLote:
                    e_.vLendoPalletAgrupadoPorLote = tela_.AlimentarPalletAgrupadoPorLote();
                    break;
                // vLendoPallet is false while the Tendal feed runs. It stays false when no Tendal
                // pallet was fed and the feed refused. Otherwise it is true, and a plain pallet is
                // still checked for the mode and stock-control version before its reading opens.
                case Caminho::Pallet: {
                    e_.ValidandoPallet = true;
                    e_.vLendoPalletTendal = tela_.AlimentarPalletTendal();
                    e_.vLendoPallet = false;
                    if (!e_.vLendoPalletTendal && e_.v_erro)
                        break;
                    e_.vLendoPallet = true;
                    if (!e_.vLendoPalletTendal && !e_.CodBarra.isEmpty()) {
                        const Despacho p = DespachoPallet(ctx.modo, ctx.versaoControleEstoque);
                        if (p.caminho == Caminho::Recusado)
                            recusa(RejeitaLeitura(p.mensagem, 20));
                        else
                            tela_.LeituraPallet();
                    }
                    break;
                }
                case Caminho::EtiquetaEstoque:
                    ramoEstoque(ctx);
                    break;
                }
            }
        }
    }
    // Nova_Pesagem goes false only when the read was not refused, the weight is stable and the
    // code equals the last one confirmed; any other case leaves it unchanged.
    if (!e_.v_erro && tela_.PesoEstavel() && !e_.CodBarra.isEmpty()
        && e_.vUltimoCodigoBarraConfirmado == e_.CodBarra)
        e_.Nova_Pesagem = false;
}

void LeituraEtiqueta::validaCaixa()
{
    // tipo_peca is always taken. The other numbers are taken when the validation found a lot or
    // did not refuse; a refusal with lot 0 leaves them as the dispatch reset them.
    const CaixaValidada r = ValidaEtiquetaCaixa(db_, tela_.Contexto(), e_.CodBarra, &memo_);
    e_.tipo_peca = r.tipo_peca;
    if (r.id_lote_entrada != 0 || !r.recusa) {
        e_.id_lote_entrada = r.id_lote_entrada;
        e_.id_endereco_almoxarifado = r.id_endereco_almoxarifado;
        e_.id_carcaca_pesagem = r.id_carcaca_pesagem;
        e_.banda = r.banda;
        e_.id_registro_abate = r.id_registro_abate;
        e_.minimoMesesCronologia = r.minimoMesesCronologia;
        e_.maximoMesesCronologia = r.maximoMesesCronologia;
    }
    if (r.recusa) {
        // Flags follow recusa's rules, but the screen shows the refusal in AplicaCaixa; here no
        // Aborto is thrown, Pesando is untouched and the code is cleared only for EtiquetaManual
        // with manual entry on.
        const ContextoLeitura c = tela_.Contexto();
        if (r.recusa->rearmaLeitor || (r.recusa->regraLeitor && c.leitorTeclado()))
            e_.erroUSB = true;
        if (r.recusa->marcaGancheira && c.lendo_gancheira)
            e_.erroEtqGancheira = true;
        if (r.recusa->erro)
            e_.v_erro = true;
        if (r.recusa->limpeza == LimpezaLeitura::EtiquetaManual && c.leituraManual)
            e_.CodBarra.clear();
    }
    // The screen shows the refusal, fills what the box gave and opens or confirms (a confirmation
    // writes to stock: the rows read so far go).
    tela_.AplicaCaixa(r);
    memo_.esqueceCaixas();
}

// Stock-control version 1 routes once by VerificaEtiquetaEstoque's answer and ends. Otherwise the
// box's product and lot are taken, the quarter look-up may replace the product or empty the code,
// and the route is chosen again from the code as it now stands.
void LeituraEtiqueta::ramoEstoque(const ContextoLeitura& inicio)
{
    const Quarteio qa = quarteioAutomatico(inicio);
    if (qa.falhou)
        return;
    const bool automatico = qa.automatico;
    // Context read again because quarteioAutomatico may have filled the product field.
    const ContextoLeitura ctx = tela_.Contexto();
    const EtiquetaEstoque geral = VerificaEtiquetaEstoque(db_, ctx, e_.CodBarra, automatico, &memo_);
    if (recusa(geral.recusa))
        return;

    if (ctx.versaoControleEstoque == 1) {
        if (geral.validacao == Validacao::Caixa)
            validaCaixa();
        else
            validaEtiquetaRastreabilidade(geral.caixa);
        return;
    }
    if (geral.caixa) {
        // With product reclassification on and a product already filled, the operator's product is
        // kept.
        if (!(ctx.reclasProdutosEntrDesossa != 0 && !ctx.produto.trimmed().isEmpty()))
            tela_.PreencheProduto(geral.caixa->codigo_produto, false);
        e_.id_lote_entrada = geral.caixa->id_lote_entrada;
        if (e_.v_erro)
            return;
    }
    buscaProdutoQuarteio(ctx);
    // routed by the code as it stands now (a piece without quarter emptied it)
    const ContextoLeitura rota = tela_.Contexto();
    if (RoteiaEtiquetaEstoque(rota.versaoControleEstoque, rota.modo, rota.operacao, e_.CodBarra) == Validacao::Caixa)
        validaCaixa();
    else
        validaEtiquetaRastreabilidade(geral.caixa);
    const ContextoLeitura depois = tela_.Contexto();
    // Example: box of product "100" with "200" in the field, not automatic, no reclassification:
    // refused, weighing ended and the read aborted through Aborto.
    if (geral.caixa && !automatico && depois.reclasProdutosEntrDesossa == 0
        && geral.caixa->codigo_produto != depois.produto.trimmed()) {
        RecusaLeitura x = RejeitaLeitura(QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto ")
                                             + geral.caixa->codigo_produto + QStringLiteral(" - ")
                                             + geral.caixa->desc_produto,
                                         18);
        x.encerraPesando = true;
        x.abortaLeitura = true;
        recusa(x);
    }
}

// The quarter look-up of a 16-character traceability code: the product of the box its piece was
// quartered into goes into the product field; a piece never quartered is refused, the read not
// marked failed, and the validation that follows sees no code.
void LeituraEtiqueta::buscaProdutoQuarteio(const ContextoLeitura& ctx)
{
    const QString c = e_.CodBarra.trimmed();
    // Only 16-character codes starting with 'R' are looked up; other codes leave everything
    // untouched.
    if (c.size() != 16 || !c.startsWith(u'R'))
        return;
    const std::optional<ProdutoQuarteio> q = BuscaProdutoQuarteio(db_, c, ctx.codigo_empresa);
    if (!q) {
        RecusaLeitura r = RejeitaLeitura(kMsgEtiquetaInvalidaQuarteio, 16);
        r.erro = false;
        recusa(r);
        return;
    }
    const ContextoLeitura agora = tela_.Contexto();
    // When reclassification keeps the field's product, it is still filled again, so the field's
    // exit runs as it would for the box's product.
    const bool mantem = agora.reclasProdutosEntrDesossa != 0 && !agora.produto.trimmed().isEmpty();
    tela_.PreencheProduto(mantem ? agora.produto.trimmed() : q->codigo_produto, false);
    tela_.MostraCodigo(e_.CodBarra);
    e_.id_lote_entrada = q->id_lote_entrada;
}

// ValidaEtiquetaRastreabilidade: the code's side as its digit, its shape, the pieces of the record
// already read or weighed, the record, the carcass against the order, and then the piece: one label
// of a hook of several pieces joins the hook's list, a piece alone fills the carcass lookups. The
// hook complete, the weighing opens or is confirmed. The quarter-box path hands the label over to
// the box its piece was quartered into.
void LeituraEtiqueta::validaEtiquetaRastreabilidade(const std::optional<CaixaEstoque>& caixa)
{
    // Example: "R1234567890123A2" becomes "R123456789012312", so both spellings compare equal from
    // here on.
    e_.CodBarra = NormalizaRastreabilidade(e_.CodBarra);
    e_.LeuEtiquetaRastreabilidade = true;
    const ContextoLeitura ctx = tela_.Contexto();
    const QString c = e_.CodBarra;
    const bool leitor = ctx.modo == meLeitor || ctx.modo == meLeitorBalanca;

    // The refusals of this validation: the large message (with or without the error sound) or the
    // panel, the reader re-armed, the label field reset while labels are typed.
    const auto mensagem = [](const QString& texto, int tamanho, bool som, bool erro) {
        RecusaLeitura r = RecusaMensagem(texto, tamanho, erro, false);
        r.som = som;
        return r;
    };

    // In reader modes the normalized code must have 16 characters. The piece type comes from its
    // last character, and is 0 unless it is an ASCII digit; isDigit alone would accept other
    // Unicode digits.
    if (leitor) {
        if (c.size() != 16) {
            recusa(mensagem(kMsgRastreabilidadeInvalida, 27, true, false));
            return;
        }
        e_.tipo_peca = c.at(15).isDigit() && c.at(15) <= u'9' ? c.at(15).unicode() - u'0' : 0;
    }
    if (recusa(VerificaSifOrdem(db_, ctx, caixa)))
        return;
    // Without the label process, reader modes hand the label to the quarter box and validate that
    // instead.
    if (!ctx.processoEtiqueta && leitor) {
        quarteioDaEtiqueta();
        return;
    }
    if (ctx.modo != meLeitorBalanca) {
        recusa(mensagem(kMsgRastreabilidadeSoLeitorBalanca, 20, true, true));
        return;
    }

    // Mode 3: the shape, the piece, the side.
    if (c.size() != 16 || !c.startsWith(u'R')) {
        recusa(mensagem(kMsgRastreabilidade16Posicoes, 27, false, true));
        return;
    }
    const QChar peca = c.at(15);
    const QChar lado = c.at(14);
    // The length was checked just above, so characters 15 and 16 exist. Example: side '2', piece
    // '3' gives letter "B" and tipoPeca 3.
    if (peca != u'1' && peca != u'2' && peca != u'3') {
        recusa(RecusaPainel(QStringLiteral("Código de Barras com Origem (") + peca + QStringLiteral(") Inválida!"), 23));
        return;
    }
    if (lado != u'1' && lado != u'2') {
        recusa(RecusaPainel(QStringLiteral("Código de Barras com Banda (") + lado + QStringLiteral(") Inválida!"), 23));
        return;
    }
    const int tipoPeca = peca.unicode() - u'0';
    const QString letra = lado == u'1' ? QStringLiteral("A") : QStringLiteral("B");

    // The record: its pieces already read (this one, or one its product's composition takes).
    const std::optional<double> registro = RegistroAbateDoCodigo(c);
    // The already-read check runs only with a numeric record; a non-numeric one falls to the
    // invalid-record refusal, showing characters 2 to 14.
    if (registro && PecaJaLida(db_, *registro, letra, tipoPeca, ctx.produto)) {
        recusa(RecusaPainel(kMsgEtiquetaJaFoiLida, 23));
        return;
    }
    if (!registro) {
        recusa(RecusaPainel(QStringLiteral("Registro Abate(") + c.mid(1, 13) + QStringLiteral(") Inválido!"), 20));
        return;
    }
    e_.id_registro_abate = *registro;
    e_.banda = lado.unicode() - u'0';

    // Weighed in this order already, or read for this hook.
    if (EtiquetaPesadaNaOrdem(db_, c, ctx.id_ordem_producao)) {
        recusa(RecusaPainel(kMsgEtiquetaJaLida, 30));
        return;
    }
    // Only a hook's list is checked; a single piece has no list.
    if (lista_ && lista_->contem(c)) {
        recusa(mensagem(kMsgEtiquetaJaLida, 30, false, true));
        return;
    }

    const std::optional<RegistroEtiqueta> reg = LeRegistroEtiqueta(db_, *registro);
    if (!reg) {
        recusa(RecusaPainel(QStringLiteral("Registro Abate (") + QString::number(*registro, 'f', 0)
                                + QStringLiteral(") não encontrado!"),
                            20));
        return;
    }
    // Received carcasses of tracked receptions carry no carcass weighing of this plant.
    const QString tipoRecepcao = caixa ? TipoRecepcao(db_, caixa->id_lote_entrada) : QString();
    e_.id_carcaca_pesagem = reg->id_carcaca_pesagem;
    // Receptions of type R, E or C without a carcass weighing get id 1, so the zero check below
    // lets them through.
    if (e_.id_carcaca_pesagem == 0
        && (tipoRecepcao == u"R" || tipoRecepcao == u"E" || tipoRecepcao == u"C"))
        e_.id_carcaca_pesagem = 1;
    e_.minimoMesesCronologia = reg->idade_minima;
    e_.maximoMesesCronologia = reg->idade_maxima;

    if (e_.id_carcaca_pesagem == 0) {
        recusa(mensagem(kMsgSemPesagemCarcaca, 20, true, true));
        return;
    }
    const QDateTime abateOrdem = ctx.data_abate.toDateTime();
    // Dates compare by day only, and only when both are valid.
    if (abateOrdem.isValid() && reg->data_abate.isValid() && abateOrdem.date() != reg->data_abate.date()) {
        recusa(mensagem(MsgDataAbateDiferente(reg->data_abate, abateOrdem), 20, true, true));
        return;
    }
    // On false the screen has already shown the refusal and set the flags.
    if (!tela_.ValidaDestinoCarcaca(QString::number(e_.banda, 'f', 0)))
        return;
    const ContextoLeitura agora = tela_.Contexto();
    if (agora.produto.trimmed().isEmpty()) {
        RecusaLeitura x;
        x.mensagem = QStringLiteral("É necessário informar o produto!");
        x.forma = FormaRecusa::Informacao;
        x.som = false;
        x.regraLeitor = false;
        x.foco = FocoRecusa::Produto;
        recusa(x);
        return;
    }

    const CaixaValidada::Carcaca carcaca{reg->id_especie, reg->id_tipificacao, reg->id_qualidade};
    bool completa = true;
    // For a hook of several pieces, the list is made at the first label and its size is taken from
    // the screen each time. A full list refuses further labels. Example: 3 pieces with 2 read, the
    // third is appended, completa becomes true and the weighing is finalized.
    if (agora.gancheira && agora.pecasGancheira > 1) {
        // One label of a hook of several pieces.
        if (!lista_)
            lista_ = std::make_shared<ListaEtiquetasLidas>();
        lista_->qtd_registros = agora.pecasGancheira;
        tela_.EtiquetasLidas(lista_);
        if (lista_->completa()) {
            tela_.EtiquetasLidas(lista_);
            recusa(mensagem(MsgTodasEtiquetasLidas(lista_->qtd_registros), 20, false, true));
            return;
        }
        EtiquetaLida& e = lista_->acrescenta(c);
        e.tipo_peca = e_.tipo_peca;
        recording::EtiquetaGancheira& g = e.etiqueta;
        // A null lookup stays an empty Numero rather than becoming zero.
        const auto numero = [](const QVariant& v) { return v.isNull() ? recording::Numero() : recording::Numero(db::numberOf(v)); };
        g.id_registro_abate = e_.id_registro_abate;
        g.id_especie = numero(carcaca.id_especie);
        g.id_tipificacao = numero(carcaca.id_tipificacao);
        g.id_qualidade = numero(carcaca.id_qualidade);
        g.banda = e_.banda;
        g.id_endereco_almoxarifado = reg->id_endereco_almoxarifado;
        g.id_carcaca_pesagem = e_.id_carcaca_pesagem;
        g.sequencial_produto = agora.sequencial_produto_ordem;
        g.id_ordem_producao = agora.id_ordem_producao;
        tela_.EtiquetasLidas(lista_);
        completa = lista_->completa();
    } else if (e_.id_registro_abate != 0) {
        tela_.AplicaCarcaca(carcaca);
    }
    // completa stays true for single pieces, so they finalize at once.
    if (completa)
        tela_.FinalizaLeituraEtiquetas();
}

// The quarter-box path: the label stands for the stock box its piece was quartered into, which is
// validated as an own label.
void LeituraEtiqueta::quarteioDaEtiqueta()
{
    // Reached only in reader modes, after the 16-character check, so character 15 exists;
    // tipo_peca was read from character 16 earlier.
    const QString c = e_.CodBarra;
    const std::optional<double> registro = RegistroAbateDoCodigo(c);
    const QChar lado = c.at(14);
    // Any side other than '1' or '2' gives banda 0.
    e_.banda = lado == u'1' || lado == u'2' ? lado.unicode() - u'0' : 0;
    const std::optional<QString> caixa =
        registro ? CaixaDoQuarteio(db_, *registro, e_.tipo_peca, e_.banda, c) : std::nullopt;
    if (!caixa) {
        RecusaLeitura r = RecusaMensagem(kMsgSemQuarteio, 20, false, true);
        r.som = true;
        recusa(r);
        return;
    }
    // The record comes from the traceability label, while the code becomes the box's, which
    // validaCaixa then validates; an empty box code skips that.
    e_.id_registro_abate = *registro;
    e_.CodBarra = *caixa;
    if (!e_.CodBarra.isEmpty())
        validaCaixa();
}

} // namespace reading
