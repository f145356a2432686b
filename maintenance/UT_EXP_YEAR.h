#pragma once
// "Separar Kronvale de años anteriores": moves one past year into a historical database.
#include "maintenance/SeparaAnio.h"
#include "maintenance/VentanaMantenimiento.h"

class nFrame;
class nLabel;
class nText;

class UT_EXP_YEAR : public kv::maintenance::VentanaMantenimiento {
    Q_OBJECT
public:
    explicit UT_EXP_YEAR(QWidget* parent = nullptr);

    // Fills the year list from the day records, newest first, the oldest selected.
    void CargaAnosNomina();

    nFrame* Frame1 = nullptr;
    nLabel* nLabel1 = nullptr;
    nText* nText1 = nullptr;     // "Año a separar"
    const kv::maintenance::ResultadoSepara& resultado() const { return m_resultado; }
    // The company menu file the historical company is added to (tests give their own).
    void setMenu(const QString& menu) { m_menu = menu; }

protected:
    bool Trabajo() override;

private:
    kv::maintenance::ResultadoSepara m_resultado;
    QString m_menu;
};
