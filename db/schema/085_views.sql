-- Views of the suite read by the module.

-- The blocks in force on each stock box, with their sector and reason.
CREATE VIEW korva_pcp.v_hist_bloqueio_lote_entrada AS
  SELECT h.id_lote_entrada,
         h.codigo_setor,
         s.descricao AS descricao_setor_industria,
         h.codigo_motivo_bloqueio,
         m.descricao AS descricao_motivo_bloqueio,
         h.data_bloqueio,
         h.usuario_bloqueio
    FROM korva_pcp.historico_bloqueio_lote_entrada h
    JOIN korva_pcp.setor_industria s ON s.codigo_setor = h.codigo_setor
    JOIN korva_pcp.motivo_bloqueio m ON m.codigo_motivo_bloqueio = h.codigo_motivo_bloqueio
   WHERE h.data_desbloqueio IS NULL;
