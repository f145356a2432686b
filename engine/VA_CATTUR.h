#pragma once
// The shift catalogue window: create, change, copy, print and delete the shifts of
// [CATALOGO TURNOS]. The record bar browses the catalogue and loads the bound fields; the
// window loads and saves the rest, and the weekday schedules are edited a row at a time in a
// seven-row grid through a frame of editors that moves over the edited row.
#include <QHash>
#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nTabStrip;
class nText;
class nRecordset;

class VA_CATTUR : public QWidget {
    Q_OBJECT
public:
    // The option check boxes, by their number (check(n), object name nCheckN; nCheck1(0)/(1)
    // are 100/101).
    enum Opcion : int {
        chkSinRetardoComida = 3,      // "No generar retardo en la entrada de comida"
        chkDomingoALunes = 4,         // "Entrada del Domingo pasarla para el Lunes"
        chkDomingoDesdeHora = 5,      // "Sólo a partir de esta hora"
        chkUltimaChecadaSalida = 6,   // "Tomar siempre la última checada del día como Salida del día"
        chkRetardoAntesComida = 7,    // "Generar retardo cuando se checa antes de la hora de salida a comer"
        chkIgnoraComida = 8,          // "Ignorar tiempo de comida p/condición Días completos y Retardos..."
        chkIncompletoInvalidas = 9,   // "Considerar que el día se trabajo incompleto si hay checadas inválidas"
        chkSinRecuperacion = 10,      // "No tomar en cuenta la recuperación de retardos..."
        chkRetardoAntesSalida = 11,   // "Generar retardo cuando se checa antes de la hora de salida del día"
        chkSegundaTolerancia = 12,    // "Habilitar segunda tolerancia para no generar retardo"
        chkConTolerancia = 13,        // "Habilitar tolerancia en las Entradas para no generar retardo"
        chkRetardoMayor = 14,         // "Generar retardo mayor a partir de "
        chkTurnoAbierto = 15,         // "Turno abierto ( Sin verificar si la checada es entrada o salida...)"
        chkSinRetardos = 16,          // "Este turno no genera retardos"
        chkExtrasReales = 17,         // "Las horas extras se calculan ( horas trabajadas reales - horas del turno)"
        chkEntradasDiaSiguiente = 18, // "Todas las entradas al día siguiente"
        chkHorario24 = 19,            // "Horario de 24 horas"
        chkTodasLasChecadas = 100,    // "- Todas las checadas"
        chkSoloComida = 101,          // "- Sólo horario de comida"
    };
    // The text fields nText1(index) (campo(index)).
    enum Campo : int {
        txtNombre = 0,
        txtNumero = 1,
        txtTolerancia = 2,
        txtToleranciaComida = 3,
        txtTopeExtras = 4,
        txtMinComida = 5,
        txtTurnoCambia = 6,
        txtRetardoTolerancia = 7,
        txtSegundaTolerancia = 8,
        txtVecesSegunda = 9,
        txtRetardoMayor = 10,
        txtRetardoTolerancia2 = 11,
        txtOpcDias = 28,
    };

    explicit VA_CATTUR(QWidget* parent = nullptr);

    // Record bar events.
    void nBarra1_Leer(nRecordset& rs, int& esUpdate);
    void nBarra1_Grabar(QString& ssql, int& esUpdate, bool& cancel);
    void nBarra1_Baja(bool& cancel);
    void nBarra1_Imprimir();

    // The weekday grid: start a row edit, the editors' validation, leaving the row, F3, delete.
    bool editarRenglon(long row);
    void nText2_Validar(int index, QVariant& valor, bool& cancel);
    void terminarRenglon();  // the end-of-row editor gained the focus
    void cancelarRenglon();  // the start-of-row editor gained the focus (or the row was left)
    void grdDetalle_KeyDown(int keyCode);
    void grdDetalle_Delete(long row, bool& cancel);
    void nButton5_Click();   // "Calcular hras."
    void nCopiar_Click();
    // A click on a check box, as the user makes it (the box is toggled first).
    void click(nCheck* box);

    int correcciones() const { return m_correcciones; }
    bool entradaCambiada() const { return m_entradaCambiada; }

    // controls, for tests
    nBarra* barra() const { return m_barra; }
    nGrid* grid() const { return m_grid; }
    nText* editor(int index) const { return m_ed[index]; }
    nText* campo(int index) const;   // nText1(index)
    nCheck* check(int number) const; // nCheckN (nCheck1(0)/(1) are 100/101)
    nLabel* etiquetaAlta() const { return m_alta; }
    nLabel* total() const { return m_total; }
    nLabel* totalPago() const { return m_totalPago; }
    nText* tipoTurno() const { return m_tipo; }
    nText* domingo() const { return m_domingo; }
    nText* opcDias() const { return m_opcDias; }
    nButton* copiar() const { return m_copiar; }
    nButton* calcular() const { return m_calcular; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void crearEditores();
    double horasRenglon(long row) const;
    double horasEditores() const;
    void recalculaEditor();
    void recalculaTotal();
    void habilitaTolerancias();

    nBarra* m_barra;
    nLabel* m_alta;
    nTabStrip* m_tabs;
    nText* m_text1[29] = {};
    nText* m_tipo;
    nText* m_domingo;
    nText* m_opcDias;
    nGrid* m_grid;
    nFrame* m_captura;
    nText* m_ed[9];
    QVariant m_dado[9];      // what each row editor was given: only what differs is written back
    QString m_rangoGuardado; // the stored Sunday hour, kept while its box shows what it was given
    QVariant m_domingoDado;
    nButton* m_copiar;
    nButton* m_calcular;
    nLabel* m_total;
    nLabel* m_totalPago;
    QHash<int, nCheck*> m_checks;
    bool m_entradaCambiada = false;
    int m_correcciones = 0;
    bool m_cancelando = false;
};
