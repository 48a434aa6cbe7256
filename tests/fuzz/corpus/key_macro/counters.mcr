// counters
PKD
N=3:M=2
N+
JN=4:JP5
KYA
jM<1:LNFx.txt
Wt5m
