#!/usr/bin/env python3
"""Makes the module's two sounds (plain tones, 16 kHz mono): Ok.wav, two short rising notes, and
Erro.wav, a low double buzz. Run it here to make them again; the package installs the .wav files."""
import math
import struct
import wave

TAXA = 16000


def tom(freq, segundos, volume=0.5, quadrada=False):
    n = int(TAXA * segundos)
    amostras = []
    for i in range(n):
        fase = math.sin(2 * math.pi * freq * i / TAXA)
        if quadrada:
            fase = 1.0 if fase >= 0 else -1.0
        envelope = min(1.0, i / 160, (n - i) / 160)  # 10 ms in and out, no clicks
        amostras.append(int(32767 * volume * envelope * fase))
    return amostras


def silencio(segundos):
    return [0] * int(TAXA * segundos)


def grava(nome, amostras):
    with wave.open(nome, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(TAXA)
        w.writeframes(struct.pack("<%dh" % len(amostras), *amostras))


grava("Ok.wav", tom(880, 0.09) + silencio(0.02) + tom(1320, 0.12))
grava("Erro.wav", tom(220, 0.18, 0.35, True) + silencio(0.06) + tom(220, 0.18, 0.35, True))
