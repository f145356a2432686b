#pragma once
// Punch generation for listed employees: the "Generación" tab takes a date range and generates,
// the "Configuración" tab keeps the list of employees and their windows in minutes.
#include "maintenance/GeneraChecadas.h"

#include <QWidget>

class QPlainTextEdit;
class nButton;
class nFrame;
class nGrid;
class nNavigation;
class nTabStrip;
class nText;

class UT_GENALTAS : public QWidget {
    Q_OBJECT
public:
    explicit UT_GENALTAS(QWidget* parent = nullptr);

    // The list's columns.
    enum Col : long {
        ColNo = 1, ColNombre, ColTurnoClave, ColTurno, ColEntAntes, ColEntDespues, ColEntRet, ColSalAntes, ColSalDespues,
        ColSalRet, ColAlta, ColBaja, ColNoGuardado // hidden: the number the row is stored under
    };

    nTabStrip* nTabStrip1 = nullptr;
    nText* ntext1[2]{}; // "Fecha inicial", "Último movto "
    nButton* nButton2 = nullptr;
    QPlainTextEdit* RichTextBox1 = nullptr;
    nGrid* nGrid1 = nullptr;
    nNavigation* nNavigation1 = nullptr;

    void cargar();
    // "Generar": false when refused (dates) or failed.
    bool generar();
    kv::maintenance::GeneraChecadas& generador() { return m_gen; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QList<kv::maintenance::GeneraChecadas::Fila> filas() const;
    // One row of the list (empty outside it).
    kv::maintenance::GeneraChecadas::Fila leeFila(long r) const;
    void llenaEmpleado(long fila, const kv::maintenance::GeneraChecadas::Fila& f);
    void celdaEditada(QVariant& texto, long& fila, long& col, int& tecla, bool& cancel, long& sig);
    void renglonEditado(long& fila, bool& cancel, bool& modificado);
    void borrarRenglon(long& fila, bool& cancel);
    Globales::LogBox m_log;
    kv::maintenance::GeneraChecadas m_gen;
    bool m_generando = false;
};
