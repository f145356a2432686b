#pragma once
// Incidences imported from an instruction-block workbook: each concept of a row becomes an
// incidence on every day it covers and marks the day row as carrying a special permit; days that
// already hold an incidence are left alone and reported. The capture windows open it by its
// program id.
#include "payroll/capture/HojaInstrucciones.h"

#include <QWidget>

class nButton;
class nCheck;
class nLabel;
class nText;

class UT_IMPORTANE : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTANE(QWidget* parent = nullptr);

    nText* RtxtBox1 = nullptr;
    nCheck* nCheck3 = nullptr;
    nButton* Command1[3] = {};
    nLabel* Label2[3] = {};

    // Writes the concepts of one gathered row; the days already holding an incidence go to
    // ocupados as report lines. False when a write failed (nothing of the row stays).
    static bool escribir(const kv::payroll::RenglonHoja& r, int usuario, QStringList& ocupados);
    void IMPORTAR();
    // What the last import left: report lines, the employees not found, the reading's result.
    QStringList ocupados;
    QStringList noExistentes;
    kv::payroll::ResultadoHoja resultado;
    // Prints the list of employees not found; its total is the real count.
    void imprimirNoExistentes();

protected:
    // The window leaves the navigation history when it closes.
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_cancelar = false;
    bool m_corriendo = false;
};
