#pragma once
// Capture of the departmental breakdown of a day: each user's own document, one day of the
// current pay period at a time, the employee's hours shared between cost centres.
#include "payroll/capture/DesgloseDepto.h"

#include <QWidget>

class nBarra;
class nButton;
class nCheck;
class nFrame;
class nGrid;
class nLabel;
class nText;

class PRO_DESGLOSEDEPTO : public QWidget {
    Q_OBJECT
public:
    explicit PRO_DESGLOSEDEPTO(QWidget* parent = nullptr);

    enum Col { ColTrab = 1, ColCL, ColNombre, ColHorasDia, ColHoras, ColExtras, ColCcDp, ColDescripcion, ColComentario, ColUsuario,
               ColFMod, ColReg, ColModificado, ColTrabGuardado, kColumnas = ColTrabGuardado };

    nBarra* nBarra1 = nullptr;
    nText* nText2 = nullptr; // "Documento": the user's number
    nText* nText3 = nullptr; // "Fecha ": the day captured
    nCheck* nCheck2 = nullptr;
    nLabel* nlblSemana = nullptr;
    nLabel* nlblUserMod = nullptr;
    nLabel* nLabel4_2 = nullptr;
    nButton* nButton1[2] = {};
    nButton* nButtonImportar = nullptr; // "nButton"
    nButton* nButton2 = nullptr;
    nGrid* nGrid1 = nullptr;
    nFrame* nFrame1 = nullptr;
    nText* ntext1[11] = {};
    nFrame* Frame3 = nullptr;
    nText* nText4 = nullptr;
    nButton* nButton7 = nullptr;
    nLabel* Label2[3] = {};

    kv::payroll::ClaveDocumento clave() const;
    QDate dia() const;
    void refill();
    bool GrabaChecada();
    void terminarRenglon();
    // Hours typed in box 5 or overtime in box 6 against what the day has; false with the message.
    bool validarHoras(int caja, double valor);
    bool borrarRenglon(long r);
    bool borrarDocumento();
    // -2 period start, -1 previous day, 1 next day, 2 period end (never outside the period).
    void navegarDia(int sentido);
    void cambiarPeriodo(int sentido);
    void reordenar();
    void IMPORTAR();
    // The sum of column 5 or 6 over the employee's rows, the given row left out.
    double getHoras(long empleado, long excluida, int columna) const;

private:
    void construirEdicion();
    void setPeriodos();
    int m_tipo = 6;
    long m_fila = 0;
    QDate m_ini, m_fin;
};
