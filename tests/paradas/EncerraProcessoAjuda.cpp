// Helper of the logoff test: the same program runs twice, as two sessions of one program on a
// terminal server.
//   encerra-processo-ajuda espera          waits (at most 30 s), then exits with 3
//   encerra-processo-ajuda encerra PID     asks to end PID ("recusado" when refused), then ends
//                                          itself; "continuou" if it ever gets past that
#include "paradas/Processo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "espera") == 0) {
        std::printf("pronto\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 3;
    }
    if (argc >= 3 && std::strcmp(argv[1], "encerra") == 0) {
        const qint64 outro = std::atoll(argv[2]);
        if (!paradas::EncerraProcesso(outro))
            std::printf("recusado\n");
        paradas::EncerraProcesso(paradas::ProcessoAtual());
        std::printf("continuou\n");
        return 2;
    }
    return 1;
}
