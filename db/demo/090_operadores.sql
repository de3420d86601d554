-- Demo plant: the staff of the demo logins and their permissions, production-stop reasons,
-- reasons for second copies of labels.

INSERT INTO korva_rh.funcionario
  (id_funcionario, nome, username, permite_pesagem_desossa_manual, pesagem_desossa_manual,
   permitir_pesagem_desossa_aut, pesagem_desossa_leitor, permite_impressao_2_via)
VALUES
  (101, 'João Carlos da Silva (Operador de Balança)', 'OPERADOR', 1, 0, 1, 0, 0),
  (102, 'Márcia Regina Bortolini (Supervisora de Produção)', 'SUPERVISOR', 1, 1, 1, 1, 1),
  (100, 'Administrador do Sistema', 'KORVA', 1, 1, 1, 1, 1);

INSERT INTO korva_pcp.categoria_parada (id_categoria_parada, descricao) VALUES
  (1, 'Manutenção'),
  (2, 'Falta de Matéria-Prima'),
  (3, 'Limpeza e Higienização'),
  (4, 'Pausa Operacional');

INSERT INTO korva_pcp.categoria_parada_motivo (id_categoria_parada_motivo, id_categoria_parada, descricao) VALUES
  (11, 1, 'Quebra da serra fita'),
  (12, 1, 'Ajuste ou aferição da balança'),
  (13, 1, 'Falha na esteira'),
  (21, 2, 'Atraso na liberação da câmara'),
  (22, 2, 'Aguardando carcaças do abate'),
  (31, 3, 'Higienização programada'),
  (32, 3, 'Contaminação na mesa'),
  (41, 4, 'Pausa para descanso (NR-36)'),
  (42, 4, 'Troca de turno');

INSERT INTO korva_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
  (1, 'Etiqueta danificada'),
  (2, 'Etiqueta ilegível'),
  (3, 'Falha na impressora'),
  (4, 'Reembalagem da caixa');
