/*
 * Loads, saves and prints the settings of the lateness lock, which live partly in the company
 * configuration and partly in the period store with its filters. An Ajustes travels from leer to
 * the window and back through grabar, whereas reporte reads the stored periods afresh and takes
 * nothing from the caller.
 */
#include "attendance/BloqueoRetardos.h"

#include "core/Insta.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"

namespace BloqueoRetardos {

Ajustes leer()
{
    Ajustes a;
    a.habilitado = ConfigEmpresa().BLOQ_RET == 1;
    a.periodos = kv::PeriodosBloqueo::leer();
    a.periodos.leerFiltros();
    return a;
}

bool grabar(const Ajustes& a)
{
    // Each write stands to the left of "&& ok", so a failed one does not keep the later ones from
    // running; nothing here undoes those that succeeded.
    bool ok = RutinasAsistencia::RegisterPut(QStringLiteral("BLOQMODIF"), QStringLiteral("1"), 0);
    const int valor = a.habilitado ? 1 : 0;
    ok = ConfigEmpresa().Grabar(QStringLiteral("BLOQ_RET"), valor) && ok;
    ConfigEmpresa().BLOQ_RET = valor;
    ok = kv::PeriodosBloqueo::grabar(a.periodos) && ok;
    ok = a.periodos.grabarFiltros() && ok;
    return ok;
}

bool maximoValido(int maximo)
{
    return maximo >= 1 && maximo <= 9;
}

int maximoPropuesto(int maximo)
{
    // Just 0 is replaced: 12 comes back as 12, for maximoValido to refuse.
    return maximo == 0 ? 3 : maximo;
}

QString mesDelRenglon(int renglon)
{
    const int mes = kv::PeriodosBloqueo::mesDelRenglon(renglon);
    return mes ? RutinasAsistencia::Mes2Str(mes, 2) : QString();
}

void reporte(sPrinter& p)
{
    const kv::PeriodosBloqueo periodos = kv::PeriodosBloqueo::leer();
    p.Empresa(Insta::CIANOM);
    p.IniciaReporte();
    p.Titulo(QStringLiteral("Bloqueos por retardos - Períodos"));
    p.AgregaEncabezado(QStringLiteral("Fecha ini.   Fecha fin  Mes           Retardos máximos"));
    p.AgregaEncabezado(QString());
    // A null or zero date prints as an empty field.
    const auto corta = [](const QDate& d) {
        return d.isValid() && !Sql::isZeroDate(d) ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    for (int k = 1; k <= kv::PeriodosBloqueo::kRenglones; ++k) {
        const kv::PeriodosBloqueo::Periodo& r = periodos.renglon(k);
        if (r.vacio()) continue;
        p.Imprime(corta(r.inicio), 10, 1);
        p.Imprime(corta(r.fin), 10, 14);
        p.Imprime(mesDelRenglon(r.renglon), 10, 25);
        p.ImprimeNumero(r.maximo, 1, 0, false, false, 40);
        p.SaltoLinea();
    }
    p.TerminaReporte();
}

} // namespace BloqueoRetardos
