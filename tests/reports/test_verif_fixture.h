#pragma once
// The verification listings' fixture: the reports' database fixture (user 3 sees cost centre 1,
// department 1 of payroll type 1 and not employee 3), a small company, and the printed text read
// back from the printer or its PDF.
#include "MarcoFixture.h"
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace kvtest {

class VerifTest : public ReporteDbTest {
protected:
    void SetUp() override
    {
        ReporteDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
    }
    void sesion(int usuario)
    {
        Usuario().USUARIO_CLOSE();
        ASSERT_TRUE(Usuario().USUARIO_OPEN(usuario));
    }
    // Cost centres 1 (departments 1, 2, 12) and 2 (department 1), and five employees: 1 in 1/1
    // with additional data 0003, 2 in 1/2 with 0030, 3 terminated in 1/1, 4 in 2/1, 5 in 1/12.
    // User 3 sees only cost centre 1, department 1, and not employee 3.
    void plantilla()
    {
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, CSUPERVI) VALUES "
                            "('02', 1, 'OFICINAS', 'SSN'), ('02 01', 2, 'VENTAS', 'SSN'), ('01 12', 2, 'EMBARQUES', 'SSN')"));
        empleado(1, QStringLiteral("ALBA/RUIZ/ANA"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0003")}});
        empleado(2, QStringLiteral("BRAVO/SOTO/LUIS"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0030")}});
        empleado(3, QStringLiteral("CRUZ/PAZ/EVA"), {{QStringLiteral("NVIGENTE"), 0}});
        empleado(4, QStringLiteral("DIAZ/MORA/IVAN"), {{QStringLiteral("NCCTO"), 2}});
        empleado(5, QStringLiteral("ESPINO/LARA/OSCAR"), {{QStringLiteral("NDEP"), 12}});
    }
    // Every printed line of the document as the printer holds it, headings included.
    QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The lines holding a text.
    QStringList con(const QString& texto)
    {
        return lineas().filter(texto);
    }
    // The department order heads each department of each cost centre. imprime lists the rows of
    // the given employees (1 in cost centre 1, department 1; 2 in 1/2; 4 in 2/1) in the
    // department order; a new cost centre starting with the department number just listed opens
    // its own header too.
    void encabezadosDepartamentales(const std::function<bool(const std::vector<long>&)>& imprime)
    {
        struct Caso {
            const char* nombre;
            std::vector<long> empleados;
            std::vector<const char*> encabezados; // in their order, each above its employee
        } casos[] = {
            {"department changes", {1, 2, 4}, {"PLANTA - A", "PLANTA - B", "OFICINAS - VENTAS"}},
            {"cost centre changes, same department number", {1, 4}, {"PLANTA - A", "OFICINAS - VENTAS"}},
        };
        const char* const nombres[] = {"", "ALBA RUIZ ANA", "BRAVO SOTO LUIS", "", "DIAZ MORA IVAN"};
        for (const Caso& c : casos) {
            ASSERT_TRUE(imprime(c.empleados)) << c.nombre;
            const QStringList l = lineas();
            const std::string todo = l.join(QLatin1Char('\n')).toStdString();
            ASSERT_EQ(c.encabezados.size(), c.empleados.size());
            qsizetype antes = -1;
            for (size_t i = 0; i < c.empleados.size(); ++i) {
                const QStringList h = l.filter(QString::fromUtf8(c.encabezados[i]));
                ASSERT_EQ(h.size(), 1) << c.nombre << ": " << c.encabezados[i] << "\n" << todo;
                const qsizetype enc = l.indexOf(h[0]), emp = l.indexOf(l.filter(QString::fromUtf8(nombres[c.empleados[i]])).value(0));
                EXPECT_TRUE(antes < enc && enc < emp) << c.nombre << ": " << c.encabezados[i] << "\n" << todo;
                antes = emp;
            }
        }
    }
    // The document saved as PDF (kept in the reports folder when one is set) and read back.
    QString pdf(const QString& nombre)
    {
        const QString file = guardarReporte(m_dir, nombre + QStringLiteral(".pdf"));
        EXPECT_FALSE(file.isEmpty());
        return pdfText(file);
    }
    QTemporaryDir m_dir;
};

} // namespace kvtest
