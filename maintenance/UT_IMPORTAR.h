#pragma once
// "Importación/Exportación": a table of the company to a comma-separated file ("Exportación",
// the employee file in the 2003 payroll layout too) and such a file back into a table
// ("Importación": replace, append or update by the table's key).
#include "maintenance/ImportaTexto.h"

#include <QWidget>
#include <array>
#include <atomic>

class QProgressBar;
class nButton;
class nCheck;
class nFrame;
class nLabel;
class nTabStrip;
class nText;

class UT_IMPORTAR : public QWidget {
    Q_OBJECT
public:
    explicit UT_IMPORTAR(QWidget* parent = nullptr);

    nTabStrip* nTabStrip1 = nullptr;
    std::array<nFrame*, 2> nFrame1{};
    // "Exportación"
    nText* cExport0 = nullptr;      // "Tabla a exportar"
    nText* tExport = nullptr;       // "Archivo de salida"
    nFrame* Frame3 = nullptr;       // "Filtrar por:"
    std::array<nText*, 3> Combo4{}; // "Año", "Mes", "Nómina"
    std::array<nLabel*, 5> Label1{}; // 0 lines of the file, 2 rows written, 3 rows of the table, 4 rows stored
    QProgressBar* pb1 = nullptr;
    // "Importación"
    std::array<nText*, 3> cImport{}; // "Tabla a importar", "Formato de entrada", "Acción"
    nText* tImport = nullptr;        // "Archivo de entrada"
    nCheck* Check1 = nullptr;
    nFrame* Frame1 = nullptr;        // "Prenómina industrial"
    nCheck* nCheck1 = nullptr;
    QProgressBar* Pb2 = nullptr;
    std::array<nButton*, 2> Command3{}; // "Importar", "Exportar"
    std::array<nButton*, 2> Salir{};

    // The buttons' work.
    kv::maintenance::ImportaTexto::Resultado ImportarCvs();
    bool Exportar();

    // The item of the export list with the 2003 layout.
    static QString itemEmpleados2003() { return QStringLiteral("Catálogo empleados formato versión 2003"); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void llenaListas();
    void eligeExportacion();
    void eligeImportacion();
    void eligeAccion();
    QString rutaDe(const QString& item) const;

    kv::maintenance::ImportaTexto* m_importa = nullptr;
    std::atomic<bool> m_parar{false};
    bool m_ocupado = false;
    bool m_cerrar = false;
};
