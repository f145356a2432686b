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
