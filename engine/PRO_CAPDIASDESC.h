#pragma once
// "Capturar día de descanso": the modal dialog in which the user states a change of rest days
// (weekdays rested from a date, or a sequence of days worked and rested), optionally the shift
// and per-weekday shifts or hours that go with it, and the supporting document. It stores
// nothing but TOPEFECROL: the caller writes what Doit returns.
#include "engine/CapturaDescanso.h"

#include <QDate>
#include <QDialog>

class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class tCatPeriodos;

class PRO_CAPDIASDESC : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally; true when the user accepted, with the outputs copied back. The
    // arrays (Monday first) may be null when the caller does not need them. After a cancel the
    // rest-day text, the shift and the document stay as they were.
    static bool Doit(qint32 p_lEmpcve, QDate& p_dtFecha, QString& p_sDiaDesc, const QDate& p_dtFectaTope, bool p_bModifica,
                     quint8 p_byTipoPer, quint8 p_byTipoprog, const QDate& p_dtFechaIni, QStringList* p_vp_sArrHorarios,
                     QStringList* p_vp_sArrTurnos, qint16& p_iTurno, QString& p_sDocto, QWidget* parent = nullptr);

    explicit PRO_CAPDIASDESC(QWidget* parent = nullptr);
    ~PRO_CAPDIASDESC() override;

    // Loads the dialog from Doit's inputs (the preparation before it is shown).
    void preparar(qint32 empleado, const QDate& fecha, const QString& diaDesc, const QDate& fechaTope, bool modifica,
                  quint8 tipoPer, quint8 tipoProg, const QDate& fechaIni, qint16 turno, const QString& docto);

    // Handlers, as the controls raise them.
    void Command1_Click(int index);
    void nText2_Click(int dia);             // the shift list of weekday 1..7
    void nText1_Click();                     // the period list
    void nText1_Validar(int index, QVariant& valor, bool& cancel);
    void nTextFin_Validar(QVariant& valor, bool& cancel);
    void nText4_Validar(QVariant& valor, bool& cancel);
    void nText8_Validar(QVariant& valor, bool& cancel);
    void nText10_Validar(QVariant& valor, bool& cancel);
    void expandir(bool abrir);

    bool cancelado() const { return m_cancel; }
    const CapturaDescanso::Resultado& resultado() const { return m_resultado; }
    bool expandido() const { return m_expandido; }

    // controls, for the callers' tests
    nTabStrip* tabs() const { return m_tabs; }
    nText* campo(int index) const { return m_text1[index]; } // nText1(0..3)
    nCheck* dia(int n) const { return m_dia[n - 1]; }       // sChkDia(1..7)
    nText* docto() const { return m_docto; }
    nText* horario() const { return m_horario; }
    nText* trabajan() const { return m_trabajan; }
    nText* descansan() const { return m_descansan; }
    nText* hasta() const { return m_hasta; }
    nText* turno1() const { return m_turno1; }
    nText* dias1() const { return m_dias1; }
    nText* turno2() const { return m_turno2; }
    nText* dias2() const { return m_dias2; }
    nText* listaDia(int n) const { return m_lista[n - 1]; }
    nText* entrada(int n) const { return m_ent[n - 1]; }
    nText* salida(int n) const { return m_sal[n - 1]; }
    nButton* boton(int index) const { return m_boton[index]; }
    nLabel* etiquetaPeriodo() const { return m_lblPeriodo; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cambio();
    void cargarPeriodos(const QDate& fechaTope, bool modifica, const QDate& fecha);
    void cargaHorarios();
    void colocaBotones();
    CapturaDescanso::Captura captura();
    static int numero(nText* t);

    qint32 m_empleado = 0;
    QDate m_fechaTope;
    bool m_modifica = false;
    quint8 m_tipoPer = 0;
    int m_anioNomina = 0;
    bool m_cancel = true;
    bool m_expandido = false;
    // the days worked and the first shift's days before their box is validated (it then holds the typed value)
    int m_trabajanPrevio = 0;
    int m_dias1Previo = 0;
    CapturaDescanso::Resultado m_resultado;
    QList<QList<CapturaDescanso::OpcionTurno>> m_opciones;
    tCatPeriodos* m_periodos;

    nLabel* m_caption;
    nTabStrip* m_tabs;
    nFrame* m_frame1;
    nFrame* m_frame2;
    nFrame* m_frame3;
    nFrame* m_programar;
    nText* m_text1[4];
    nLabel* m_lblNombre;
    nLabel* m_lblPeriodo;
    nGrid* m_grid;
    nCheck* m_dia[7];
    nText* m_docto;
    nText* m_horario;
    nLabel* m_lblHorario;
    nText* m_trabajan;
    nText* m_descansan;
    nText* m_hasta;
    nText* m_turno1;
    nText* m_dias1;
    nText* m_turno2;
    nText* m_dias2;
    nText* m_lista[7];
    nText* m_ent[7];
    nText* m_sal[7];
    nLabel* m_expand;
    nLabel* m_collapse;
    nButton* m_boton[2];
};
