; WATCH.COM [N]: stays resident and watches the program run next, for the
; tests, which read its files from the host's side of drive C:. Into
; C:\EVENTS.LOG it appends
;   'w'       each time the program waits for a key (int 16h 00h or 10h with
;             none in the buffer), so that the next key is typed only then;
;   't'       once the page is saved in C:\PAGE.LIM as the program goes to
;             write beyond byte N (by 21h 02h or 09h), its output on the disk;
;   'e', AL   once the page is saved in C:\PAGE.END as it ends by 21h 4Ch.
; A page is the 4,000 bytes at B800:0000, then the cursor's row and column
; and its shape (CH, CL), as int 10h 03h gives them. Each record is written
; whole before the next request, so what the tests read back is complete.
; nasm -f bin -o WATCH.COM watch.asm

        org 100h
start:  jmp install

old_16h         dd 0
old_21h         dd 0
limit           dw 0
limit_given     db 0
written         dw 0
record          db 0, 0
cursor          db 0, 0, 0, 0
events_file     db 'C:\EVENTS.LOG', 0
limit_page      db 'C:\PAGE.LIM', 0
end_page        db 'C:\PAGE.END', 0

; A DOS request, past this program's own hook.
%macro dos 0
        pushf
        call far [cs:old_21h]
%endmacro

; Appends CX bytes of the record to the events.
log:    push ds
        push cs
        pop ds
        mov dx, events_file
        mov ax, 3D01h           ; open for writing
        dos
        jc .out
        mov bx, ax
        push cx
        xor cx, cx
        xor dx, dx
        mov ax, 4202h           ; to its end
        dos
        pop cx
        mov dx, record
        mov ah, 40h
        dos
        mov ah, 3Eh
        dos
.out:   pop ds
        ret

; Saves page 0 and the cursor into the file named at DS:DX (DS = CS).
save_page:
        xor cx, cx
        mov ah, 3Ch
        dos
        jc .out
        mov bx, ax
        push bx
        mov ah, 03h
        xor bh, bh
        int 10h
        mov [cursor], dh
        mov [cursor + 1], dl
        mov [cursor + 2], ch
        mov [cursor + 3], cl
        pop bx
        push ds
        mov ax, 0B800h
        mov ds, ax
        xor dx, dx
        mov cx, 4000
        mov ah, 40h
        dos
        pop ds
        mov dx, cursor
        mov cx, 4
        mov ah, 40h
        dos
        mov ah, 3Eh
        dos
.out:   ret

hook_16h:
        cmp ah, 00h
        je .read
        cmp ah, 10h
        jne .on
.read:  push ax
        inc ah                  ; 01h or 11h: is a key waiting?
        pushf
        call far [cs:old_16h]
        pop ax
        jnz .on
        pusha
        mov byte [cs:record], 'w'
        mov cx, 1
        call log
        popa
.on:    jmp far [cs:old_16h]

hook_21h:
        cmp ah, 02h
        je .output
        cmp ah, 09h
        je .output
        cmp ah, 4Ch
        je .end
.on:    jmp far [cs:old_21h]

.output:
        pusha
        push ds
        mov cx, 1               ; 02h writes one byte, 09h up to its '$'
        cmp ah, 02h
        je .counted
        cld
        mov si, dx
        xor cx, cx
.scan:  lodsb
        cmp al, '$'
        je .counted
        inc cx
        jmp .scan
.counted:
        push cs
        pop ds
        cmp byte [limit_given], 0
        je .count
        mov ax, [written]
        cmp ax, [limit]
        jb .count
        mov byte [limit_given], 0
        push cx
        mov dx, limit_page
        call save_page
        mov ax, 4201h           ; standard output sought in place: DOSBox then
        mov bx, 1               ; writes out what it holds of a file there
        xor cx, cx              ; (its 68h does not)
        xor dx, dx
        dos
        mov byte [record], 't'
        mov cx, 1
        call log
        pop cx
.count: add [written], cx
        pop ds
        popa
        jmp .on

.end:   pusha
        push ds
        push cs
        pop ds
        mov [record + 1], al
        mov dx, end_page
        call save_page
        mov byte [record], 'e'
        mov cx, 2
        call log
        ; Once: whatever ends after the program is no concern.
        mov ax, 2521h
        lds dx, [old_21h]
        dos
        pop ds
        popa
        jmp .on

install:
        mov si, 81h             ; N, in decimal, on the command line
        xor bx, bx
.blank: lodsb
        cmp al, ' '
        je .blank
.digit: sub al, '0'
        jb .parsed
        cmp al, 9
        ja .parsed
        mov byte [limit_given], 1
        xor ah, ah
        imul bx, bx, 10
        add bx, ax
        lodsb
        jmp .digit
.parsed:
        mov [limit], bx
        mov dx, events_file
        xor cx, cx
        mov ah, 3Ch
        int 21h
        mov bx, ax
        mov ah, 3Eh
        int 21h
        mov ax, 3516h
        int 21h
        mov [old_16h], bx
        mov [old_16h + 2], es
        mov ax, 3521h
        int 21h
        mov [old_21h], bx
        mov [old_21h + 2], es
        mov dx, hook_16h
        mov ax, 2516h
        int 21h
        mov dx, hook_21h
        mov ax, 2521h
        int 21h
        mov dx, install + 15    ; keep what comes before the installation
        shr dx, 4
        mov ax, 3100h
        int 21h
