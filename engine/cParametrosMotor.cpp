/*
 * Builds the settings object that engine classes hold by value: a pinned set wins while there is
 * one, otherwise the fields are copied one by one from the open company's configuration and from
 * Insta. An object taken earlier keeps its own values after fijar or olvidar; only later calls to
 * actuales see the change.
 */
#include "engine/cParametrosMotor.h"

#include "core/Insta.h"
#include "core/tConfigEmpresa.h"

#include <optional>

namespace {
std::optional<cParametrosMotor>& fijados()
{
    // Built on the first call, so it does not depend on the start-up order of other statics; empty
    // means nothing is pinned.
    static std::optional<cParametrosMotor> p;
    return p;
}
} // namespace

cParametrosMotor cParametrosMotor::actuales()
{
    if (fijados()) return *fijados();
    const tConfigEmpresa& c = ConfigEmpresa();
    cParametrosMotor p;
    p.PER_CHKBJ = c.PER_CHKBJ;
    p.BATCH_CAM = c.BATCH_CAM;
    p.NDIGTAR = c.NDIGTAR;
    p.ETESPERA = c.ETESPERA;
    p.CTESPERA = c.CTESPERA;
    p.ETANTICIP = c.ETANTICIP;
    p.IC_TMINHRA = c.IC_TMINHRA;
    p.TURNO_POR = c.TURNO_POR;
    p.TURNOENDESC = c.TURNOENDESC;
    p.TNOENDCERO = c.TNOENDCERO;
    p.IR_NOVALIT = c.IR_NOVALIT;
    p.CH_ENTRADA = c.CH_ENTRADA;
    p.PER_COMSE = c.PER_COMSE;
    p.DES_INI = c.DES_INI, p.DES_FIN = c.DES_FIN, p.COM_INI = c.COM_INI, p.COM_FIN = c.COM_FIN;
    p.CEN_INI = c.CEN_INI, p.CEN_FIN = c.CEN_FIN;
    p.IPBASERET = c.IPBASERET;
    p.DIAS_CFG = c.DIAS_CFG;
    p.DIAS_INCOM = c.DIAS_INCOM;
    p.HEXT_CFG = c.HEXT_CFG;
    p.RESTAMIN_COM = c.RESTAMIN_COM;
    p.IPSUMARHE = c.IPSUMARHE;
    p.HE_PPM = c.HE_PPM != 0;
    p.ID_EMPNCHK = c.ID_EMPNCHK;
    p.CCDP_FMTO = c.CCDP_FMTO;
    p.swEmpresa = Insta::swEmpresa;
    p.CIANOM = Insta::CIANOM;
    return p;
}

void cParametrosMotor::fijar(const cParametrosMotor& p)
{
    fijados() = p;
}

void cParametrosMotor::olvidar()
{
    fijados().reset();
}
