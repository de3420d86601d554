// The library's exports, called by the host with C linkage.
#include "U_Library.h"

#define KORVA_EXPORT extern "C" __attribute__((visibility("default")))

KORVA_EXPORT void DBSync(void* /*reservado*/, void* handle, void* /*reservado*/)
{
    module::DBSync(static_cast<PGconn*>(handle));
}

KORVA_EXPORT void Ex_F_PesagemDesossa(void* /*reservado*/, unsigned char modal)
{
    module::ExF_PesagemDesossa(modal != 0);
}

KORVA_EXPORT void LibExit()
{
    module::LiberaBiblioteca();
}
